// document_archive_tool: the settings records in and out of their archive form,
// through the text dump of RecordDump (document/tests/ARCHIVE_DUMP.md).
//   defaults w|g
//   write w|g DUMPFILE OUTFILE
//   read w|g INFILE
// Exit status: 0 done, 1 bad use or unreadable input, 2 archive error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "document/tools/RecordDump.h"
#include "platform/mfc/CFile.h"

namespace {

// Returns 1 so that callers can end with "return Usage()".
int Usage() {
    std::cerr << "usage: document_archive_tool defaults w|g\n"
                 "       document_archive_tool write w|g DUMPFILE OUTFILE\n"
                 "       document_archive_tool read w|g INFILE\n";
    return 1;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("unable to read \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record starts with its constructor's values, so "defaults" prints those and "write" lays the
// dump over them. argc counts the program name as well: "write w DUMPFILE OUTFILE" makes 5.
template <class Record>
int Run(const std::string& command, int argc, char** argv) {
    Record record;
    if (command == "defaults" && argc == 3) {
        std::cout << RecordDump::Dump(record);
        return 0;
    }
    if (command == "write" && argc == 5) {
        RecordDump::Apply(record, ReadText(argv[3]));
        // Opened after the dump has been read, because modeCreate empties an existing file; a
        // missing dump leaves OUTFILE as it was.
        CFile file(argv[4], CFile::modeCreate | CFile::modeWrite);
        try {
            CArchive ar(&file, CArchive::store);
            record.Store(ar);
            // Closing flushes the archive's buffer into the file, so it comes before the file's
            // own Close and inside the try, where a late write error still gives 2.
            ar.Close();
            file.Close();
        } catch (const CArchive::Exception& e) {
            std::cerr << e.what() << '\n';
            return 2;
        }
        return 0;
    }
    if (command == "read" && argc == 4) {
        CFile file(argv[3], CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        try {
            record.Load(ar);
        } catch (const CArchive::Exception& e) {
            // Prints what Load had filled in before it failed. The "consumed" line is left out,
            // which tells a partial record from a complete one.
            std::cout << RecordDump::Dump(record);
            std::cerr << e.what() << '\n';
            return 2;
        }
        std::cout << RecordDump::Dump(record) << "consumed " << ar.GetBytesDone() << '\n';
        return 0;
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string command = argv[1], letter = argv[2];
    try {
        if (letter == "w")
            return Run<CProjectSettings>(command, argc, argv);
        if (letter == "g")
            return Run<CMenuSettings>(command, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return Usage();
}
