"""The job file a host extension writes before it starts the editor: CR LF line
ends, its sections and keys in the host's order."""


def write_job(path, output_dir, object_number, output_name="lintaro", upload_dir=None):
    upload_dir = upload_dir or f"{output_dir}/menu-files"
    lines = ["[Output]", "ModifyRelativePaths=True", f"ObjectNumber={object_number}", f"OutputDir={output_dir}",
             f"OutputName={output_name}", "ScriptFolderHtml=menu-files", f"ScriptFolderUpload={upload_dir}",
             "SeparateJS=True", "[General]", "Mode=GoLive", "OptimizeJS=False", "TrackPath=True",
             "[ProjectManager]", "DataSources=", "OutputObject="]
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))
