// Benchmark, not a test: the skin search's count query run REPEAT times on a
// skin database, as the search does it (statement prepared, words bound). With
// --sql it prints that statement with the words written in, one per line, for
// the sqlite3 program to run the same work on the same file.
// usage: search_bench DATABASE REPEAT WORD... [--sql]
#include <cstdlib>
#include <iostream>
#include <string>

#include "skins/SkinDatabaseMapper.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
    SkinDatabaseMapper::Words words;
    bool sql = false;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--sql")
            sql = true;
        else
            words.insert(argv[i]);
    }
    if (argc < 4 || words.empty()) {
        std::cerr << "usage: search_bench DATABASE REPEAT WORD... [--sql]\n";
        return 1;
    }
    const int repeat = std::atoi(argv[2]);
    try {
        if (sql) {
            SkinDatabaseMapper::Query query = SkinDatabaseMapper::BuildSearchQuery(words);
            std::string text = "SELECT COUNT(*) FROM (" + query.text + ");";
            std::string filled;
            size_t parameter = 0;
            for (char c : text) {
                if (c == '?' && parameter < query.parameters.size())
                    filled += Quoted(query.parameters[parameter++]);
                else
                    filled += c;
            }
            for (int i = 0; i < repeat; ++i) std::cout << filled << "\n";
            return 0;
        }
        SkinDatabaseMapper mapper(argv[1]);
        long long total = 0;
        for (int i = 0; i < repeat; ++i) total += mapper.CountFound(words);
        std::cout << total / (repeat > 0 ? repeat : 1) << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
