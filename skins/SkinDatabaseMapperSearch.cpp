// Search by words and paging through the matches, newest first.
#include "skins/SkinDatabaseMapper.h"

using sqlite3x::sqlite3_command;
using sqlite3x::sqlite3_reader;

namespace {

// DISTINCT matters when a skin matches by several tags: the join then gives one row for each tag,
// and CountFound, which counts rows, would count that skin more than once for a one-word search.
const char kWordSelect[] =
    "SELECT DISTINCT s.skin_id FROM Skins s, SkinsTags st, Tags t WHERE s.skin_id = st.skin_id "
    "AND st.tag_id = t.tag_id AND (t.name LIKE ? OR s.name LIKE ?)";

// SQLite numbers "?" parameters from 1, so the list order must be the order of the marks in the
// statement.
void BindAll(sqlite3_command& command, const std::vector<std::string>& parameters) {
    int index = 1;
    for (const std::string& parameter : parameters)
        command.bind(index++, parameter);
}

}  // namespace

// Each word adds one select, and INTERSECT keeps the skins that match every word, whether by name
// or by tag. The words "blue" and "dark" give two selects and four parameters: the blue pattern
// twice, then the dark one twice. No words give an empty text, which both callers handle apart.
SkinDatabaseMapper::Query SkinDatabaseMapper::BuildSearchQuery(const Words& words) {
    Query query;
    for (const std::string& word : words) {
        if (!query.text.empty())
            query.text += " INTERSECT ";
        query.text += kWordSelect;
        const std::string pattern = "%" + word + "%";
        query.parameters.push_back(pattern);
        query.parameters.push_back(pattern);
    }
    return query;
}

SkinDatabaseMapper::Skins SkinDatabaseMapper::Find(const Words& words, int count, int offset) {
    try {
        std::string limit;
        // A count below 1 means no limit, and the offset is then ignored. Count 20 with offset 40
        // gives "LIMIT 40, 20", the matches 41 to 60.
        if (count >= 1)
            limit = "LIMIT " + std::to_string(offset) + ", " + std::to_string(count);
        Query query = BuildSearchQuery(words);
        std::string sql =
            query.text.empty()
                ? Utils::FormatMessage(
                      "SELECT g.guid FROM Skins s, Guids g WHERE s.skin_id = g.skin_id ORDER BY s.timestamp DESC %1%",
                      limit)
                : Utils::FormatMessage("SELECT g.guid FROM Skins s, Guids g WHERE s.skin_id = g.skin_id AND "
                                       "g.skin_id IN (%1%) ORDER BY s.timestamp DESC %2%",
                                       query.text, limit);
        sqlite3_command command(GetConnection(), sql);
        BindAll(command, query.parameters);
        std::vector<std::string> guids;
        sqlite3_reader reader = command.execute_reader();
        while (reader.read())
            guids.push_back(reader.get_string(0));
        // The GUIDs are gathered and the reader closed first, because GetSkin runs its own
        // statements on the same connection.
        reader.close();
        Skins skins;
        for (const std::string& guid : guids)
            skins.push_back(GetSkin(guid));
        return skins;
    } catch (const std::exception& e) {
        throw Exception("error while performing search", e);
    }
}

int SkinDatabaseMapper::CountFound(const Words& words) {
    try {
        // Without words there is no inner select to wrap, and counting over empty parentheses
        // would be a syntax error.
        if (words.empty())
            return Count();
        Query query = BuildSearchQuery(words);
        sqlite3_command command(GetConnection(), Utils::FormatMessage("SELECT COUNT(*) FROM (%1%)", query.text));
        BindAll(command, query.parameters);
        return command.execute_int();
    } catch (const std::exception& e) {
        throw Exception("error while performing search", e);
    }
}
