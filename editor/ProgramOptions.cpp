/*
 * Parses the arguments against one option table and keeps the result in a map that Has and Get
 * query. The edit and ini paths are also copied out, so SetEditFile changes what GetEditFile
 * returns but not Get("edit").
 */
#include "editor/ProgramOptions.h"

#include <boost/program_options/options_description.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/positional_options.hpp>
#include <boost/program_options/value_semantic.hpp>

namespace po = boost::program_options;

namespace {

po::options_description OptionTable() {
    po::options_description options("Options", 80);
    options.add_options()
        ("help", "Display this information")
        ("edit", po::value<std::string>(), "Provide a LZP file to edit")
        ("import", po::value<std::string>(), "Import gallery or scheme <arg>")
        ("guid", po::value<std::string>(), "Provide a guid for imported scheme file")
        ("schemes", po::value<std::string>(), "Provide schemes directory <arg>")
        ("graphics", po::value<std::string>(), "Provide graphics directory <arg>")
        ("ini", po::value<std::string>(), "Provide an INI file <arg>")
        ("generate", "Request output generation")
        ("xml", po::value<std::string>(), "Provide an XML file <arg> with structure")
        ("qbs", po::value<std::string>(), "Export QBS file as <arg>");
    return options;
}

}  // namespace

ProgramOptions::ProgramOptions(const std::vector<std::string>& arguments) {
    try {
        po::positional_options_description positional;
        // A bare "menu.lzp" is read as "--edit menu.lzp"; a second bare argument makes the parser
        // throw.
        positional.add("edit", 1);
        // The parser only points to the temporary option table, so parsing and storing must stay
        // in one expression.
        po::store(po::command_line_parser(arguments).options(OptionTable()).positional(positional).run(),
                  values_);
        po::notify(values_);
        iniFile_ = Get("ini");
        editFile_ = Get("edit");
    } catch (const std::exception& e) {
        // Unknown options, missing values and the like all reach the caller as this one exception,
        // with the cause kept.
        throw Exception("invalid command line options", e);
    }
}

std::string ProgramOptions::Get(const char* name) const {
    auto found = values_.find(name);
    if (found == values_.end() || found->second.empty())
        return std::string();
    return found->second.as<std::string>();
}
