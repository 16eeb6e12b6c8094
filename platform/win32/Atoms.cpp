/*
 * Gives out numbers for names and turns them back into names, for all threads of the process. One
 * table behind a mutex holds a map from upper-cased name to atom and a list of names in atom
 * order. AddAtom grows both together and nothing removes an entry, so an atom keeps its meaning
 * once given.
 */
#include "platform/win32/detail/Atoms.h"

#include <mutex>
#include <unordered_map>
#include <vector>


namespace platform {
namespace win32 {
namespace detail {
namespace {

constexpr ATOM kFirstAtom = 0xC000;

// Atom names compare as the system compares them: A-Z and a-z alike.
std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

struct AtomTable {
    std::mutex mutex;
    std::unordered_map<std::string, ATOM> byName;  // upper-cased names
    std::vector<std::string> names;                // by atom - kFirstAtom
};

AtomTable& Table() {
    // Never freed, so code that runs during static destruction can still use it.
    static auto* table = new AtomTable;
    return *table;
}

}  // namespace

ATOM AddAtom(const std::string& name) {
    if (name.empty())
        return 0;
    AtomTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const std::string key = AsciiUpper(name);
    auto it = table.byName.find(key);
    if (it != table.byName.end())
        return it->second;
    // There is room for 0x10000 - 0xC000 = 16384 atoms; the next one would wrap to 0 in the cast
    // below.
    if (table.names.size() >= 0x10000u - kFirstAtom)
        return 0;
    const ATOM atom = static_cast<ATOM>(kFirstAtom + table.names.size());
    // Keeps the first spelling: after "Foo", adding "FOO" returns the same atom, and AtomName
    // still gives "Foo".
    table.names.push_back(name);
    table.byName.emplace(key, atom);
    return atom;
}

ATOM FindAtom(const std::string& name) {
    AtomTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.byName.find(AsciiUpper(name));
    return it == table.byName.end() ? 0 : it->second;
}

std::string AtomName(ATOM atom) {
    AtomTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (atom < kFirstAtom || static_cast<std::size_t>(atom - kFirstAtom) >= table.names.size())
        return {};
    return table.names[atom - kFirstAtom];
}

}  // namespace detail
}  // namespace win32
}  // namespace platform
