#pragma once
// The editor's command line: long options only, "=value" or the next argument,
// unambiguous prefixes, and one positional argument taken as "edit".
#include <string>
#include <vector>

#include <boost/program_options/variables_map.hpp>

#include "foundation/Exception.h"

class ProgramOptions {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("Error");

    // The program's arguments after its own path (already split by the shell
    // or by the spawning host).
    explicit ProgramOptions(const std::vector<std::string>& arguments);

    std::string GetEditFile() const { return editFile_; }
    std::string GetIniFile() const { return iniFile_; }
    // The start-up document replaces the path it was given.
    void SetEditFile(const std::string& path) { editFile_ = path; }

    bool Has(const char* name) const { return values_.count(name) != 0; }
    // The value of an option that takes one; empty when absent.
    std::string Get(const char* name) const;
    // "generate", "import" or "qbs": the run ends after its batch action.
    bool IsBatchRun() const { return Has("generate") || Has("import") || Has("qbs"); }

private:
    std::string editFile_;
    std::string iniFile_;
    boost::program_options::variables_map values_;
};
