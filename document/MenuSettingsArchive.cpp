// The archive form of the 'g' record.
#include "document/MenuSettings.h"
#include "document/RecordLayout.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

using RecordLayout::Entry;
using RecordLayout::Op;

namespace {

// Reading a later step ends with the first version the file does not reach;
// versions from 1000 on are not ours and end the reading before step 4.
constexpr int kFirstVersion = 300;
constexpr int kForeignVersion = 1000;

// The 15 entries of one block. Each group of fields has its own base key and stride: block 2 has
// its list at 80 + 56 = 136 and its first text at 800 + 24 = 824. The groups lie end to end and
// have room for exactly 20 blocks. A block 20 would start at key 4 * 20 = 80, which is already the
// list of block 0, so kBlockCount cannot grow without new keys.
std::vector<Entry> Block(int i) {
    return {
        {Op::ClearList, 80 + 28 * i},  // a block is read into an empty font-family list
        {Op::Int, 4 * i},
        {Op::List, 80 + 28 * i},
        {Op::Int, 640 + 4 * i}, {Op::Int, 720 + 4 * i},
        {Op::Int, 1040 + 12 * i}, {Op::Int, 1044 + 12 * i}, {Op::Int, 1048 + 12 * i},
        {Op::Text, 800 + 12 * i}, {Op::Text, 804 + 12 * i}, {Op::Text, 808 + 12 * i},
        {Op::Int, 1360 + 4 * i},
        {Op::Text, 1280 + 4 * i}, {Op::Text, 1440 + 4 * i},
        {Op::Int, 1520 + 4 * i},
    };
}

// Everything before the version number: the blocks, then the fixed fields.
const std::vector<Entry>& FixedFields() {
    // Put together on the first call only: 20 blocks of 15 entries make 300, and the fixed fields
    // follow.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        for (int i = 0; i < CMenuSettings::kBlockCount; ++i)
            for (const Entry& b : Block(i))
                e.push_back(b);
        // The order is the file format, as Load and StoreAtVersion both walk this list from front
        // to back. It is not the order of the keys (2232 comes before 2228, 1840 before 1836), and
        // sorting or removing an entry would make every later field of an existing file land in
        // the wrong place. EmptyText and ZeroBytes name no field but keep their place in the
        // sequence.
        const std::vector<Entry> rest = {
            {Op::Int, 1856}, {Op::Int, 1860}, {Op::Int, 1864}, {Op::Int, 1916}, {Op::Int, 1924},
            {Op::Int, 1936}, {Op::Int, 1940}, {Op::Int, 1944}, {Op::Int, 1948}, {Op::Int, 1956},
            {Op::Int, 2224}, {Op::Int, 2232}, {Op::Int, 2228}, {Op::Int, 2504},
            {Op::EmptyText},
            {Op::Text, 2524}, {Op::Text, 2528}, {Op::Text, 1608}, {Op::Text, 1624},
            {Op::Int, 1632}, {Op::Int, 1636}, {Op::Int, 1600},
            {Op::Text, 1604},
            {Op::Int, 1652}, {Op::Int, 1656}, {Op::Int, 1660}, {Op::Int, 1708}, {Op::Int, 1712},
            {Op::Text, 1716},
            {Op::Int, 1664}, {Op::Int, 1680},
            {Op::Text, 1688}, {Op::Text, 1692},
            {Op::Int, 1700},
            {Op::Text, 1704},
            {Op::List, 1724},
            {Op::Int, 1720},
            // The six tree images interleaved with the five texts from 1812.
            {Op::Text, 1788}, {Op::Text, 1812}, {Op::Text, 1792}, {Op::Text, 1816},
            {Op::Text, 1796}, {Op::Text, 1820}, {Op::Text, 1800}, {Op::Text, 1824},
            {Op::Text, 1804}, {Op::Text, 1828}, {Op::Text, 1808},
            {Op::Int, 1832}, {Op::Int, 1840}, {Op::Int, 1836}, {Op::Int, 1844},
            {Op::Text, 1848}, {Op::Text, 1852},
            {Op::Int, 1928}, {Op::Int, 2236}, {Op::Int, 2240}, {Op::Int, 1640},
            {Op::Int, 2268}, {Op::Int, 2272}, {Op::Int, 2276}, {Op::Int, 2280},
            {Op::Int, 2284}, {Op::Int, 2288}, {Op::Int, 2292}, {Op::Int, 2296},
            {Op::Int, 2300}, {Op::Int, 2304}, {Op::Int, 2308}, {Op::Int, 2312},
            {Op::ZeroBytes, 0, 32},
        };
        e.insert(e.end(), rest.begin(), rest.end());
        return e;
    }();
    return entries;
}

// The fields that joined the record at one version; a file holds them when its own version is at
// least this one.
struct Step {
    int version;
    std::vector<Entry> entries;
};

// Everything after K1752, step by step.
const std::vector<Step>& VersionedSteps() {
    // The steps must stay in rising order, because Load stops at the first one the file does not
    // reach. A new field belongs in a new step at the end, together with a higher kArchiveVersion;
    // added to an existing step, it would be expected in files written without it. The writer's
    // version 323 has no step of its own, so files of 322 and 323 are read alike.
    static const std::vector<Step> steps = {
        {300, {{Op::Text, 1960}}},
        {301, {{Op::Int, 2244}, {Op::Int, 2252}, {Op::Int, 1648}, {Op::Int, 1772}, {Op::Int, 1976},
               {Op::Int, 1980}, {Op::Int, 1628}, {Op::Int, 1952}, {Op::Int, 2248}}},
        {302, {{Op::Int, 2500}, {Op::Int, 2496}, {Op::Int, 1776}}},
        {303, {{Op::Int, 2540}, {Op::Text, 2544}, {Op::Text, 2548}, {Op::Text, 2552},
               {Op::TextIf, 2556, 2684}, {Op::Text, 2560}, {Op::Int, 1992},
               {Op::Text, 2316}, {Op::Text, 2320}, {Op::Pairs, 2564}, {Op::Text, 2532},
               {Op::Int, 1676}, {Op::Int, 1780}, {Op::Int, 1984}, {Op::Int, 1988},
               {Op::Int, 1996}, {Op::Int, 2508}, {Op::Int, 1964}, {Op::Int, 1784},
               {Op::ZeroInts, 0, 16}}},
        {304, {{Op::Text, 2488}, {Op::Text, 2492}, {Op::Int, 1968}, {Op::Text, 2536}}},
        {305, {{Op::Int, 1972}, {Op::Int, 1668}, {Op::Int, 1932}, {Op::Text, 1612},
               {Op::Int, 1616}, {Op::Int, 1672}, {Op::Text, 1696}}},
        {306, {{Op::Int, 1620}, {Op::Text, 2616}, {Op::Int, 2620}, {Op::Text, 2624},
               {Op::Int, 2256}, {Op::Text, 2260}, {Op::Text, 2264}, {Op::Int, 2324},
               {Op::Text, 2332},
               {Op::Int, 2344}, {Op::Int, 2348}, {Op::Int, 2352}, {Op::Int, 2356},
               {Op::Int, 2360}, {Op::Int, 2364}, {Op::Int, 2368}, {Op::Int, 3152},
               {Op::Int, 3156}, {Op::Int, 3160}, {Op::Int, 3164}, {Op::Int, 2392},
               {Op::PackedText, 2396, 2400},
               {Op::Text, 2404}, {Op::Text, 2408},
               {Op::Int, 2412}, {Op::Int, 2416}, {Op::Int, 2420}, {Op::Int, 2424},
               {Op::Pairs, 2428}, {Op::Int, 2336}, {Op::Text, 2340}, {Op::Int, 2456}}},
        {307, {{Op::Int, 3168}, {Op::Pairs, 2460}}},
        {308, {{Op::Text, 2000}, {Op::Int, 2004}}},
        {309, {{Op::Int, 1868}, {Op::Int, 2008}, {Op::Int, 2012}, {Op::Int, 2016},
               {Op::Int, 2020}, {Op::Int, 2024}, {Op::Int, 2032}, {Op::Int, 2036},
               {Op::Int, 2044}, {Op::Int, 2040}, {Op::Int, 2048}, {Op::Int, 2052},
               {Op::Int, 2056}, {Op::Int, 2060}, {Op::Int, 2064}, {Op::Int, 2068},
               {Op::Int, 2072}, {Op::Int, 2076}, {Op::Int, 2088}, {Op::Int, 2096},
               {Op::Int, 2028}, {Op::Int, 2080}, {Op::Int, 2084}, {Op::Int, 2092},
               {Op::Int, 2640},
               {Op::Text, 1756}, {Op::Text, 1760}, {Op::Text, 1764},
               {Op::Int, 1768}, {Op::Int, 2512}, {Op::Int, 2516}, {Op::Text, 2520},
               {Op::Int, 2328}, {Op::Text, 1872}, {Op::Text, 1876},
               {Op::Int, 1880}, {Op::Int, 1884}, {Op::Text, 1888}, {Op::Int, 1920}}},
        {310, {{Op::Int, 1892}, {Op::Int, 1896}, {Op::Text, 1900}, {Op::Text, 1904},
               {Op::Int, 1908}, {Op::Int, 1912}, {Op::Int, 2104}, {Op::Int, 2108},
               {Op::Text, 2112}, {Op::Int, 2116}, {Op::Int, 2120},
               {Op::Text, 2124}, {Op::Text, 2128}, {Op::Int, 2132}, {Op::Int, 2136},
               {Op::Text, 2140}, {Op::Int, 2144}, {Op::Int, 2148},
               {Op::Text, 2152}, {Op::Text, 2156}, {Op::Int, 2160}, {Op::Text, 2164},
               {Op::Int, 2168}, {Op::Int, 2172}, {Op::Int, 2188}, {Op::Text, 2192},
               {Op::Int, 2196}, {Op::Text, 2200}, {Op::Int, 2204}, {Op::Text, 2208},
               {Op::Int, 2212}, {Op::Int, 2216}, {Op::Int, 2220}, {Op::Int, 2100},
               {Op::Int, 2176}, {Op::Int, 2180}, {Op::Int, 2184}}},
        {311, {{Op::Int, 2628}, {Op::Text, 2636}, {Op::Int, 2632}}},
        {312, {{Op::Int, 2648}, {Op::Int, 2652}, {Op::Text, 2656}, {Op::Int, 2660}}},
        {313, {{Op::Text, 2668}}},
        {314, {{Op::Int, 2672}, {Op::Int, 2676}, {Op::Int, 2680}, {Op::Int, 2684}}},
        {315, {{Op::Int, 2692}, {Op::Int, 2696}, {Op::Text, 2700}, {Op::Text, 2704},
               {Op::Text, 2708}, {Op::Int, 2716}, {Op::Text, 2724},
               {Op::Int, 2732}, {Op::Int, 2756}, {Op::Int, 2760}, {Op::Int, 2764},
               {Op::Int, 2768}, {Op::Int, 2772}, {Op::Text, 2776}, {Op::Int, 2780},
               {Op::Text, 2784}, {Op::Int, 2788}, {Op::Int, 2792}, {Op::Int, 2796},
               {Op::Int, 2800}, {Op::Int, 2804}, {Op::Int, 2808}, {Op::Text, 2812}}},
        {316, {{Op::Int, 2816}}},
        {317, {{Op::Text, 2820}}},
        {318, {{Op::Int, 2720}, {Op::Text, 2728}, {Op::Int, 2736}, {Op::Text, 2712},
               {Op::SearchBox, kSearchBoxItems}}},
        {319, {{Op::ResultFormat, kResultFormatItems}, {Op::Text, 2960}}},
        {320, {{Op::Int, 2964}}},
        {321, {{Op::Int, 2968}}},
        {322, {{Op::Int, 2972}, {Op::Int, 2976}}},
    };
    return steps;
}

// Old files hold values the current code no longer uses.
void FixOnRead(CMenuSettings& s, int key) {
    // The values 2 and 9 become 1; any other value stays.
    if (key == kSchemeFileVersion && (s.Int(kSchemeFileVersion) == 2 || s.Int(kSchemeFileVersion) == 9))
        s.Int(kSchemeFileVersion) = 1;
    // Only 100, 101 and 102 are kept; 99 or 103, for example, becomes 100.
    if (key == kPopupAlignment && (s.Int(kPopupAlignment) < 100 || s.Int(kPopupAlignment) > 102))
        s.Int(kPopupAlignment) = 100;
}

}  // namespace

void CMenuSettings::Store(CArchive& ar) const { RecordLayout::StoreAtVersion(*this, ar, kArchiveVersion); }

// Writes the record as a file of the given version would hold it. The fixed fields go out whatever
// the version is. It should lie from 300 to 999, since outside that range Load reads nothing after
// the image folder.
void RecordLayout::StoreAtVersion(const CMenuSettings& s, CArchive& ar, int version) {
    for (const Entry& e : FixedFields())
        Write(ar, s, e);
    // The cast fixes the width of the number to the DWORD that Load reads back. The image folder
    // follows the number directly and is in neither table, so Load has to read it by hand as well.
    ar << static_cast<DWORD>(version) << s.Text(kImageHtmlFolder);
    for (const Step& step : VersionedSteps())
        if (step.version <= version)
            for (const Entry& e : step.entries)
                Write(ar, s, e);
}

// Reads straight into the record, in the order StoreAtVersion writes. If the archive throws
// halfway, the fields read so far keep their new values, so a caller that needs all or nothing
// must load into a separate record.
void CMenuSettings::Load(CArchive& ar) {
    for (const Entry& e : FixedFields()) {
        RecordLayout::Read(ar, *this, e);
        FixOnRead(*this, e.key);
    }
    // The number comes only after the fixed fields, so these are read before it is known whether
    // the version is one this code handles.
    DWORD version;
    ar >> version;
    CString text;
    ar >> text;
    Text(kImageHtmlFolder) = text;
    // For 299 or 1000 the reading ends here, with the fixed fields and the image folder already
    // taken over. A version from 323 to 999 passes and gets all the steps; whatever such a file
    // holds beyond them stays unread in the archive.
    if (version < static_cast<DWORD>(kFirstVersion) || version >= static_cast<DWORD>(kForeignVersion))
        return;
    for (const Step& step : VersionedSteps()) {
        // A file of version 310 is read through step 310 and returns at 311. Fields of later steps
        // keep what the record held before, so the caller decides, by what it sets beforehand,
        // which values an old file ends up with.
        if (version < static_cast<DWORD>(step.version))
            return;
        for (const Entry& e : step.entries) {
            RecordLayout::Read(ar, *this, e);
            FixOnRead(*this, e.key);
        }
    }
}
