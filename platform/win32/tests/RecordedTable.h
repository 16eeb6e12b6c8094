#pragma once
// Reads the tables in platform/win32/tests/recorded/: what the platform answered when the probes ran,
// for tests that compare our window layer with it. Format (see recorded/README.md): '#' comment lines,
// one of them "# source: ...", then a tab-separated header line, then rows.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace win32 {
namespace recorded {

// The column names of a table, shared by its rows so that a row outlives a copy of its table.
struct RecordedHeader {
    std::string table;
    std::map<std::string, size_t, std::less<>> index;
    size_t Index(std::string_view column) const {
        auto found = index.find(column);
        if (found == index.end()) throw std::runtime_error(table + ": no column '" + std::string(column) + "'");
        return found->second;
    }
};

// One row; cells are looked up by column name.
class RecordedRow {
public:
    RecordedRow(std::shared_ptr<const RecordedHeader> header, std::vector<std::string> cells, int line)
        : header_(std::move(header)), cells_(std::move(cells)), line_(line) {}

    const std::string& operator[](std::string_view column) const { return cells_.at(header_->Index(column)); }
    const std::vector<std::string>& Cells() const { return cells_; }
    int Line() const { return line_; }

    // A cell as a number: decimal, or hex with 0x; throws if it is not one.
    long long Number(std::string_view column) const { return ParseNumber((*this)[column], line_); }

    // Words of the form key=value in a cell (a bare word is a key with an empty value).
    std::map<std::string, std::string> Facts(std::string_view column = "facts") const {
        return ParseFacts((*this)[column]);
    }
    // One fact; throws if the cell does not have it.
    std::string Fact(std::string_view key, std::string_view column = "facts") const {
        auto facts = Facts(column);
        auto found = facts.find(std::string(key));
        if (found == facts.end())
            throw std::runtime_error("line " + std::to_string(line_) + ": no fact '" + std::string(key) + "' in '" +
                                     (*this)[column] + "'");
        return found->second;
    }

    static long long ParseNumber(const std::string& text, int line) {
        const char* begin = text.c_str();
        char* end = nullptr;
        long long value = std::strtoll(begin, &end, 0);
        if (text.empty() || *end != '\0')
            throw std::runtime_error("line " + std::to_string(line) + ": not a number: '" + text + "'");
        return value;
    }

    static std::map<std::string, std::string> ParseFacts(const std::string& text) {
        std::map<std::string, std::string> facts;
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            auto equals = word.find('=');
            if (equals == std::string::npos || equals == 0) facts[word] = "";
            else facts[word.substr(0, equals)] = word.substr(equals + 1);
        }
        return facts;
    }

private:
    std::shared_ptr<const RecordedHeader> header_;
    std::vector<std::string> cells_;
    int line_;
};

// A grid of 0xRRGGBB pixels, row by row from the top.
struct PixelGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

class RecordedTable {
public:
    static RecordedTable Parse(std::string_view text, std::string name = "table") {
        RecordedTable table;
        table.name_ = name;
        auto header = std::make_shared<RecordedHeader>();
        header->table = std::move(name);
        int line_number = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string line(text.substr(start, end - start));
            start = end + 1;
            ++line_number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (line[0] == '#') {
                std::string comment = line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1);
                static const std::string kSource = "source: ";
                if (comment.compare(0, kSource.size(), kSource) == 0) table.source_ = comment.substr(kSource.size());
                table.comments_.push_back(comment);
                continue;
            }
            std::vector<std::string> cells = Split(line);
            if (table.columns_.empty()) {
                table.columns_ = cells;
                for (size_t i = 0; i < cells.size(); ++i) header->index[cells[i]] = i;
                table.header_ = header;
                continue;
            }
            if (cells.size() != table.columns_.size())
                throw std::runtime_error(table.name_ + " line " + std::to_string(line_number) + ": " +
                                         std::to_string(cells.size()) + " cells, header has " +
                                         std::to_string(table.columns_.size()));
            table.rows_.emplace_back(header, std::move(cells), line_number);
        }
        if (table.columns_.empty()) throw std::runtime_error(table.name_ + ": no header line");
        return table;
    }

    // A table from platform/win32/tests/recorded/, found through LINTARO_SOURCE_DIR (set for every test).
    static RecordedTable Load(const std::string& file) {
        const char* source = std::getenv("LINTARO_SOURCE_DIR");
        if (source == nullptr) throw std::runtime_error("LINTARO_SOURCE_DIR is not set");
        std::string path = std::string(source) + "/platform/win32/tests/recorded/" + file;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::ostringstream text;
        text << in.rdbuf();
        return Parse(text.str(), file);
    }

    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    const std::vector<std::string>& Comments() const { return comments_; }
    const std::vector<std::string>& Columns() const { return columns_; }
    bool HasColumn(std::string_view column) const { return header_->index.count(column) != 0; }
    size_t ColumnIndex(std::string_view column) const { return header_->Index(column); }

    const std::vector<RecordedRow>& Rows() const { return rows_; }
    size_t Size() const { return rows_.size(); }
    const RecordedRow& operator[](size_t i) const { return rows_.at(i); }

    // The rows whose cell in column equals value, in file order.
    std::vector<RecordedRow> Where(std::string_view column, std::string_view value) const {
        std::vector<RecordedRow> found;
        size_t index = ColumnIndex(column);
        for (const RecordedRow& row : rows_)
            if (row.Cells()[index] == value) found.push_back(row);
        return found;
    }
    // The one row whose cell in column equals value; throws unless there is exactly one.
    RecordedRow One(std::string_view column, std::string_view value) const {
        auto found = Where(column, value);
        if (found.size() != 1)
            throw std::runtime_error(name_ + ": " + std::to_string(found.size()) + " rows with " +
                                     std::string(column) + "=" + std::string(value));
        return found.front();
    }

    // The distinct values of a column, in order of first appearance.
    std::vector<std::string> Distinct(std::string_view column) const {
        std::vector<std::string> values;
        size_t index = ColumnIndex(column);
        for (const RecordedRow& row : rows_) {
            const std::string& value = row.Cells()[index];
            bool seen = false;
            for (const std::string& v : values) seen = seen || v == value;
            if (!seen) values.push_back(value);
        }
        return values;
    }

    // Pixel tables: "palette" holds symbol=RRGGBB words, "pixels" holds rows of symbols joined by '/'.
    static PixelGrid DecodePixels(const RecordedRow& row) {
        std::map<char, std::uint32_t> palette;
        for (const auto& [symbol, colour] : RecordedRow::ParseFacts(row["palette"])) {
            if (symbol.size() != 1 || colour.size() != 6)
                throw std::runtime_error("line " + std::to_string(row.Line()) + ": bad palette entry " + symbol);
            palette[symbol[0]] = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
        }
        PixelGrid grid;
        grid.width = static_cast<int>(row.Number("width"));
        grid.height = static_cast<int>(row.Number("height"));
        const std::string& pixels = row["pixels"];
        int x = 0, y = 0;
        for (char symbol : pixels) {
            if (symbol == '/') {
                if (x != grid.width) break;
                x = 0, ++y;
                continue;
            }
            auto colour = palette.find(symbol);
            if (colour == palette.end())
                throw std::runtime_error("line " + std::to_string(row.Line()) + ": symbol not in palette: " + symbol);
            grid.pixels.push_back(colour->second);
            ++x;
        }
        if (x != grid.width || y + 1 != grid.height ||
            grid.pixels.size() != static_cast<size_t>(grid.width) * grid.height)
            throw std::runtime_error("line " + std::to_string(row.Line()) + ": pixel rows do not match " +
                                     std::to_string(grid.width) + "x" + std::to_string(grid.height));
        return grid;
    }

private:
    RecordedTable() = default;

    static std::vector<std::string> Split(const std::string& line) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        return cells;
    }

    std::string name_;
    std::string source_;
    std::vector<std::string> comments_;
    std::vector<std::string> columns_;
    std::shared_ptr<const RecordedHeader> header_;
    std::vector<RecordedRow> rows_;
};

}  // namespace recorded
}  // namespace win32
}  // namespace platform
