// document_file_tool: containers, project files and scheme files from the
// command line, for the script tests (commands: document/tests/FILE_TOOL.md).
// Exit status: 0 done, 1 bad use, bad input or a failed operation, 2 an archive
// error while loading a project.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "document/ContainerFile.h"
#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "document/tools/ProjectText.h"
#include "document/tools/RecordDump.h"
#include "platform/base/SystemPath.h"
#include "platform/mfc/CFile.h"

namespace {

int Usage() {
    std::cerr << "usage: document_file_tool create CONTAINER\n"
                 "       document_file_tool append CONTAINER FILE\n"
                 "       document_file_tool pack CONTAINER FILE...\n"
                 "       document_file_tool iscomp FILE\n"
                 "       document_file_tool list CONTAINER\n"
                 "       document_file_tool extract CONTAINER FOLDER [INDEX]\n"
                 "       document_file_tool save-sample OUT.lzp\n"
                 "       document_file_tool save DESCRIPTION OUT.lzp\n"
                 "       document_file_tool load IN.lzp\n"
                 "       document_file_tool resave IN.lzp OUT.lzp\n"
                 "       document_file_tool write-scheme DUMPFILE OUT.qbs [--quiet]\n"
                 "       document_file_tool read-scheme IN.qbs [--quiet]\n";
    return 1;
}

// The path arrives in code-page bytes, so it is turned back into the system's form before the
// stream opens it.
std::string ReadText(const std::string& path) {
    std::ifstream in(platform::ToSystemPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("unable to read \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns a success flag into the exit status, 0 or 1, and names the failed step on stderr.
int Result(bool ok, const std::string& what) {
    if (ok)
        return 0;
    std::cerr << what << " failed\n";
    return 1;
}

// stoull stops at the first character that is no digit, so the used length must equal the text's:
// "12x" uses 2 of 3 and is refused. 4294967296 is refused because it does not fit a DWORD. Text
// without a number makes stoull itself throw, which main reports with 1.
DWORD ParseIndex(const std::string& text) {
    size_t used = 0;
    unsigned long long value = std::stoull(text, &used, 10);
    if (used != text.size() || value > 0xFFFFFFFFull)
        throw std::runtime_error("bad index \"" + text + "\"");
    return static_cast<DWORD>(value);
}

// Takes the count first and then prints one line per entry: index, size and the name in hex. The
// first damaged entry ends the listing with 1, after the lines already printed.
int List(const std::string& path) {
    DWORD count = 0;
    if (!CompFileGetCount(path.c_str(), count))
        return Result(false, "reading the count");
    std::cout << "count " << count << '\n';
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return Result(false, "opening the container");
    for (DWORD i = 0; i < count; ++i) {
        CString name;
        ULONGLONG offset = 0;
        BYTE words[8];
        // The Read has no seek of its own and relies on where the offset lookup leaves the file,
        // so these tests must keep their order.
        if (!CompFileGetName(path.c_str(), i, name) || !CompFileGetFileOffsetFromCFile(file, i, offset) ||
            file.Read(words, 8) != 8) {
            std::cerr << "entry " << i << " is damaged\n";
            return 1;
        }
        // Reads four bytes, lowest first: 10 01 00 00 in hex gives 272. Each byte is widened
        // before its shift so that a high top byte cannot run into the sign of an int.
        auto word = [&](int at) {
            return ULONGLONG(words[at]) | ULONGLONG(words[at + 1]) << 8 | ULONGLONG(words[at + 2]) << 16 |
                   ULONGLONG(words[at + 3]) << 24;
        };
        // The size is the first word less the second word and the 8 bytes of the two words
        // themselves: 120 and 12 print 100.
        std::cout << i << ' ' << word(0) - word(4) - 8 << ' ' << RecordDump::Hex(name) << '\n';
    }
    return 0;
}

// Large blocks, as the editor reads and writes whole files.
constexpr int kArchiveBuffer = 65536;

// The save result is kept until both closes are done, so a refused save still flushes and closes
// in the right order, archive before file.
int SaveProjectTo(CMenuProject& project, const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return Result(false, "creating \"" + path + "\"");
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    bool saved = CMenuProject::SaveProject(ar, project);
    ar.Close();
    file.Close();
    return Result(saved, "saving the project");
}

// 0 loaded, 1 not a project, 2 an archive error (text on stderr).
int LoadProjectFrom(CMenuProject& project, const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return Result(false, "opening \"" + path + "\"");
    // Declared after the file, so it is destroyed first, while the file it refers to still exists.
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    try {
        return Result(CMenuProject::LoadProject(ar, nullptr, project), "loading the project");
    } catch (const CArchive::Exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
}

// n counts the command word too, so each test is one more than the number of operands. The
// container commands return before a project is built; a known command with a wrong count falls
// through to the usage text.
int Run(const std::vector<std::string>& args, bool quiet) {
    const std::string& command = args[0];
    size_t n = args.size();
    if (command == "create" && n == 2)
        return Result(CompFileCreate(args[1].c_str()), "create");
    if (command == "append" && n == 3)
        return Result(CompFileAppendFile(args[1].c_str(), args[2].c_str()), "append");
    if (command == "pack" && n >= 2) {
        if (!CompFileCreate(args[1].c_str()))
            return Result(false, "create");
        // Appends in argument order and stops at the first failure, leaving the earlier files in
        // the container. Without files the result is an empty container.
        for (size_t i = 2; i < n; ++i) {
            if (!CompFileAppendFile(args[1].c_str(), args[i].c_str()))
                return Result(false, "appending \"" + args[i] + "\"");
        }
        return 0;
    }
    if (command == "iscomp" && n == 2) {
        std::cout << (CompFileIsCompFile(args[1].c_str()) ? "yes" : "no") << '\n';
        return 0;
    }
    if (command == "list" && n == 2)
        return List(args[1]);
    if (command == "extract" && n == 3)
        return Result(CompFileExtractAll(args[1].c_str(), args[2].c_str()), "extract");
    // The index comes last on the command line but second in the call.
    if (command == "extract" && n == 4)
        return Result(CompFileExtractFile(args[1].c_str(), ParseIndex(args[3]), args[2].c_str()), "extract");

    // Shared by the project commands below, which all start from a reset project.
    CMenuProject project;
    project.Reset();
    if (command == "save-sample" && n == 2) {
        // The derived settings are updated before the sample items are added, and the placeholders
        // go in last, over the finished tree.
        CMenuProject::UpdateDerivedSettings(project);
        ElementTree::AddSampleItems(project, nullptr, nullptr);
        ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
        return SaveProjectTo(project, args[1]);
    }
    if (command == "save" && n == 3) {
        ProjectText::Apply(project, ReadText(args[1]));
        return SaveProjectTo(project, args[2]);
    }
    if (command == "load" && n == 2) {
        int status = LoadProjectFrom(project, args[1]);
        // Only a complete load is printed; after a failure stdout stays empty and the status tells
        // 1 from 2.
        if (status == 0)
            std::cout << ProjectText::Print(project);
        return status;
    }
    if (command == "resave" && n == 3) {
        // As the document opens a project: the levels get their placeholders.
        int status = LoadProjectFrom(project, args[1]);
        // Returns before the output is created, so a failed load does not empty an existing OUT
        // file.
        if (status != 0)
            return status;
        ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
        return SaveProjectTo(project, args[2]);
    }

    // The scheme calls take both records, but the dump fills and shows g alone; on writing, w goes
    // in as constructed.
    CMenuSettings g;
    CProjectSettings w;
    if (command == "write-scheme" && n == 3) {
        RecordDump::Apply(g, ReadText(args[1]));
        return Result(CMenuProject::WriteSchemeFile(quiet, g, w, args[2].c_str()), "writing the scheme");
    }
    if (command == "read-scheme" && n == 2) {
        if (!CMenuProject::ReadSchemeFile(quiet, args[1].c_str(), g, w))
            return Result(false, "reading the scheme");
        std::cout << RecordDump::Dump(g);
        return 0;
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        // The flag may stand anywhere and is taken out before Run counts the arguments, so
        // "--quiet create X" still has n equal to 2.
        if (std::string(argv[i]) == "--quiet")
            quiet = true;
        else
            args.emplace_back(platform::FromSystemPath(argv[i]));  // the program works in code-page bytes
    }
    if (args.empty())
        return Usage();
    try {
        return Run(args, quiet);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
