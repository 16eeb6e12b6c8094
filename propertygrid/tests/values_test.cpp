// Values, options and the factories' type ids.
#include <gtest/gtest.h>

#include "testsupport/TestSupport.h"

#include <bm/bm.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/mfc/CException.h"
#include "platform/win32/Input.h"
#include "platform/win32/Module.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/Factories.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

namespace {

// A control registers the factories; values come from it as rows get them.
class ValueTest : public ::testing::Test {
protected:
    // Makes a value for row 1 and takes ownership of it. Without `bound` the value has storage of
    // its own, reached through GetStorage; with it, the value works on the caller's variable,
    // which must outlive it.
    std::unique_ptr<GWCPropertyValue> Make(int type, void* bound = nullptr) {
        return std::unique_ptr<GWCPropertyValue>(ctrl.CreateValue(1, type, bound));
    }
    // Has to exist before a test reads the type ids from GWCType_CString upwards, since these get
    // their numbers when a control is created.
    GWCPropertiesCtrl ctrl;
};

TEST_F(ValueTest, NumbersFormatAndParseKeepingTheOldValueOnBadText) {
    auto d = Make(GWCType_Double);
    d->SetText("2");
    EXPECT_EQ(d->GetText(), "2.00");
    d->SetText("3.14159");
    // The text is rounded to two decimals but the storage keeps the full number, so showing a
    // value loses nothing.
    EXPECT_DOUBLE_EQ(*static_cast<double*>(d->GetStorage()), 3.14159);
    EXPECT_EQ(d->GetText(), "3.14");
    d->SetText("abc");
    EXPECT_EQ(d->GetText(), "3.14");
    // Empty text is not bad text: it reads as zero, whereas "abc" left the old value in place.
    d->SetText("");
    EXPECT_EQ(d->GetText(), "0.00");

    // Reading stops at the first character that does not fit, so "-42xyz" gives -42, and a
    // character value takes just the first letter of "Qr". 4000000000 is above the largest signed
    // int, 2147483647, and so checks that the unsigned type is read as unsigned.
    struct Case {
        int type;
        const char* in;
        const char* out;
    } cases[] = {
        {GWCType_Int, "-42xyz", "-42"},  {GWCType_UInt, "4000000000", "4000000000"}, {GWCType_Short, "-7", "-7"},
        {GWCType_UShort, "65535", "65535"}, {GWCType_Char, "Qr", "Q"},            {GWCType_Float, "1.5", "1.50"},
        {GWCType_CString, "a b", "a b"},  {GWCType_String, "std", "std"},
    };
    for (const Case& c : cases) {
        auto v = Make(c.type);
        v->SetText(c.in);
        EXPECT_EQ(v->GetText(), c.out) << c.in;
        v->SetText("not a number");
        // The text types accept "not a number" as a proper value, so only the numeric ones can be
        // expected to keep the old one.
        const bool text = c.type == GWCType_CString || c.type == GWCType_String || c.type == GWCType_Char;
        if (!text)
            EXPECT_EQ(v->GetText(), c.out) << "unreadable text changed " << c.in;
    }
}

TEST_F(ValueTest, BoolUsesItsOptionTextsCaseSensitively) {
    auto b = Make(GWCType_Bool);
    EXPECT_EQ(b->GetOptionCount(), 2);
    EXPECT_EQ(b->GetText(), "False");
    // "true" matches neither "True" nor "False", so the value stays as it was.
    b->SetText("true");
    EXPECT_EQ(b->GetText(), "False");
    b->SetText("True");
    EXPECT_EQ(b->GetText(), "True");

    CString off("off"), on("on");
    // The list of pointers ends with nullptr, and the type id says what they point to. The first
    // option stands for false, the second for true.
    b->AddOptions(GWCType_CString, &off, &on, nullptr);
    // Still two: the new texts take the place of the built-in pair instead of being added to it.
    // The stored value is untouched, so the true set above now shows as "on".
    EXPECT_EQ(b->GetOptionCount(), 2);
    EXPECT_EQ(b->GetText(), "on");
    b->SetText("off");
    EXPECT_FALSE(*static_cast<bool*>(b->GetStorage()));
    b->SetText("on");
    EXPECT_TRUE(*static_cast<bool*>(b->GetStorage()));
    bool thrown = false;
    // Options are counted from 0, so index 2 is one past the end. The exception is thrown as a
    // pointer, in the MFC manner, and whoever catches it has to delete it.
    try {
        b->GetOption(2);
    } catch (CInvalidArgException* e) {
        thrown = true;
        delete e;
    }
    EXPECT_TRUE(thrown);
}

TEST_F(ValueTest, IntWithOptionsAndEnum) {
    // An integer with options stores the index of the option: "small" is 0, "medium" 1 and "large"
    // 2. Text that matches no option leaves the number alone.
    auto size = Make(GWCType_Int);
    size->AddOption("small");
    size->AddOption("medium");
    size->AddOption("large");
    *static_cast<int*>(size->GetStorage()) = 1;
    EXPECT_EQ(size->GetText(), "medium");
    size->SetText("large");
    EXPECT_EQ(*static_cast<int*>(size->GetStorage()), 2);
    size->SetText("huge");
    EXPECT_EQ(*static_cast<int*>(size->GetStorage()), 2);
    // A number that is no option shows as the number instead of throwing.
    *static_cast<int*>(size->GetStorage()) = 7;
    EXPECT_EQ(size->GetText(), "7");

    auto side = Make(GWCType_Enum);
    // An enum stores the number given with the option, not its index, so "right" is 20 and not 1.
    // GetText can hand that number back along with the text.
    side->AddOption("left", 10);
    side->AddOption("right", 20);
    *static_cast<int*>(side->GetStorage()) = 20;
    int data = 0;
    EXPECT_EQ(side->GetText(&data), "right");
    EXPECT_EQ(data, 20);
    *static_cast<int*>(side->GetStorage()) = 30;
    // Unlike the integer above, an enum shows nothing for a number that belongs to no option.
    EXPECT_EQ(side->GetText(), "");
    side->SetText("left");
    EXPECT_EQ(*static_cast<int*>(side->GetStorage()), 10);
}

TEST_F(ValueTest, BitSetReadsOptionZeroRightmost) {
    auto bits = Make(GWCType_BitSet);
    for (const char* name : {"a", "b", "c", "d"})
        bits->AddOption(name);
    auto& vector = *static_cast<bm::bvector<>*>(bits->GetStorage());
    vector.set(0);
    vector.set(2);
    // The text has one digit for each of the four options, with "a" at the right. Bits 0 and 2 are
    // set, which reads 0101.
    EXPECT_EQ(bits->GetText(), "0101");
    // Text is read from the right too: the 0 clears bit 0, and the two ones set bits 1 and 2. The
    // missing fourth digit leaves bit 3 clear, and the text comes back padded to 0110.
    bits->SetText("110");
    EXPECT_FALSE(vector.test(0));
    EXPECT_TRUE(vector.test(1));
    EXPECT_TRUE(vector.test(2));
    EXPECT_EQ(vector.count(), 2u);
    EXPECT_EQ(bits->GetText(), "0110");
}

TEST_F(ValueTest, BoundValuesWriteTheVariable) {
    int variable = 5;
    auto v = Make(GWCType_Int, &variable);
    EXPECT_EQ(v->GetText(), "5");
    v->SetEditedText("12");
    EXPECT_EQ(variable, 12);
    COLORREF color = RGB(0, 128, 255);
    auto c = Make(GWCType_Color, &color);
    // A COLORREF keeps red in its lowest byte, but the text puts red first: red 0, green 128 and
    // blue 255 give 00, 80 and FF.
    EXPECT_EQ(c->GetText(), "0080FF");
    c->SetText("FF0000");
    EXPECT_EQ(color, RGB(255, 0, 0));
    // Short text fills from the red end, and the parts that are absent become 0.
    c->SetText("12");
    EXPECT_EQ(color, RGB(0x12, 0, 0));
    auto owned = Make(GWCType_Color);
    EXPECT_EQ(owned->GetText(), "FFFFFF");
}

TEST_F(ValueTest, HotKeyAndFontTexts) {
    // The low word holds the key code and the bits from 16 up hold the modifiers. Control (2) and
    // Shift (1) make 3, and F5 is 0x74, so the number is 0x00030074.
    DWORD key = VK_F5 | (static_cast<DWORD>(HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 16);
    auto hot = Make(GWCType_HotKey, &key);
    EXPECT_EQ(hot->GetText(), "Ctrl + Shift + F5");
    // Modifiers without a key are no hot key, so the text is empty. The value reads the variable
    // again on each call, which is why assigning `key` is enough.
    key = static_cast<DWORD>(HOTKEYF_ALT) << 16;
    EXPECT_EQ(hot->GetText(), "");

    LOGFONTA font{};
    std::strcpy(font.lfFaceName, "Arial");
    // A negative height is the character height in pixels. At 96 dots per inch, 16 pixels are 16 *
    // 72 / 96 = 12 points; 13 pixels are 9.75, which rounds to 10.
    font.lfHeight = -16;
    EXPECT_EQ(GWCFontPropertyValue::TextOf(font, 96), "Arial (12 pts)");
    font.lfHeight = -13;
    EXPECT_EQ(GWCFontPropertyValue::TextOf(font, 96), "Arial (10 pts)");

    CFont real;
    font.lfHeight = -16;
    real.CreateFontIndirect(&font);
    // The bound object is a font and not a LOGFONT, so the value has to ask it for its face name
    // and height.
    auto f = Make(GWCType_Font, &real);
    EXPECT_EQ(f->GetText(), "Arial (12 pts)");
    auto empty = Make(GWCType_FontShown);
    EXPECT_EQ(empty->GetText(), "");
}

// A single letter for hour, day or month is doubled, and a year of two or four letters becomes
// "yyy". Parts that already have two letters stay, and so do the separators, so "M/d/yy" turns
// into "MM/dd/yyy".
TEST(DateTimePictures, RewriteAsThePickerShowsThem) {
    struct Case {
        const char* in;
        const char* out;
    } times[] = {{"h:mm:ss tt", "hh:mm:ss tt"}, {"H:mm", "HH:mm"}, {"HH:mm:ss", "HH:mm:ss"}},
      dates[] = {{"d.M.yyyy", "dd.MM.yyy"}, {"M/d/yy", "MM/dd/yyy"}, {"dd/MM/yyyy", "dd/MM/yyy"}};
    for (const Case& c : times)
        EXPECT_EQ(GWCDateTimePropertyValue::RewriteTimePicture(c.in), c.out);
    for (const Case& c : dates)
        EXPECT_EQ(GWCDateTimePropertyValue::RewriteDatePicture(c.in), c.out);
}

// The order and separators of the texts can depend on the system's settings, so the test looks for
// the year, the day and the hour instead of comparing whole strings.
TEST_F(ValueTest, DateValueShowsItsDateAndNothingWhenInvalid) {
    GWCDateTime when{45000.5, 0};  // 2023-03-15 12:00
    auto date = Make(GWCType_Date, &when);
    auto time = Make(GWCType_Time, &when);
    const std::string dateText = date->GetText().str();
    EXPECT_NE(dateText.find("2023"), std::string::npos) << dateText;
    EXPECT_NE(dateText.find("15"), std::string::npos) << dateText;
    EXPECT_NE(time->GetText().str().find("12:00"), std::string::npos) << time->GetText();
    // A status other than 0 marks the date as invalid. Both values are bound to `when`, so the
    // change is seen without setting them again.
    when.status = 1;
    EXPECT_EQ(date->GetText(), "");
    auto now = Make(GWCType_Date);
    EXPECT_EQ(static_cast<GWCDateTimePropertyValue*>(now.get())->GetDateTime()->status, 0);
}

// The first live control hands out a batch of 18 ids: twelve for the basic factory, from the
// string type to the bit set, and six more up to the hot key. Controls created while another lives
// share that batch; once none is left, the next one starts a new batch.
TEST(TypeIds, SharedByLiveControlsAndNeverReused) {
    int first = -1;
    {
        GWCPropertiesCtrl a;
        first = GWCType_CString;
        // True as long as whole batches of 18 are all that was handed out before in this process,
        // so this test has to run ahead of the one that registers an extra type.
        EXPECT_EQ(first % 18, 0);
        EXPECT_EQ(GWCType_BitSet, first + 11);
        EXPECT_EQ(GWCType_Color, first + 12);
        EXPECT_EQ(GWCType_Font, first + 13);
        EXPECT_EQ(GWCType_FontShown, first + 14);
        EXPECT_EQ(GWCType_Date, first + 15);
        EXPECT_EQ(GWCType_Time, first + 16);
        EXPECT_EQ(GWCType_HotKey, first + 17);
        {
            GWCPropertiesCtrl b;
            EXPECT_EQ(GWCType_CString, first);
            EXPECT_EQ(GWCType_HotKey, first + 17);
            std::unique_ptr<GWCPropertyValue> v(b.CreateValue(1, GWCType_HotKey, nullptr));
            EXPECT_NE(dynamic_cast<GWCHotKeyPropertyValue*>(v.get()), nullptr);
        }
        // The first control keeps its factories when the second goes.
        std::unique_ptr<GWCPropertyValue> v(a.CreateValue(1, GWCType_Color, nullptr));
        EXPECT_NE(dynamic_cast<GWCRgbPropertyValue*>(v.get()), nullptr);
        // One past the last id of the batch: no factory answers for it, and the result is null.
        EXPECT_EQ(a.CreateValue(1, first + 18, nullptr), nullptr);
    }
    GWCPropertiesCtrl c;
    // All earlier controls are gone by now, so the ids move on by one batch, and the next free id
    // is two batches after the first.
    EXPECT_EQ(GWCType_CString, first + 18);
    EXPECT_EQ(GWCPropertiesCtrl::GetNextTypeId(), first + 36);
}

// A factory registered beside the built-in ones keeps its ids: the basic
// factory answers only its own twelve.
class OneTypeFactory : public GWCPropertiesFactoryBase {
public:
    // Gets the first free id and returns how many ids it takes, here one.
    int RegisterTypes(unsigned first) override {
        id = static_cast<int>(first);
        return 1;
    }
    GWCPropertyValue* Create(int rowId, int typeId, void* bound) override {
        if (typeId != id)
            return nullptr;
        auto* v = new GWCPropertyValue(rowId, typeId);
        v->SetStorage(bound, bound == nullptr);
        // Lets the test tell that the value came from this factory and not from a built-in one.
        made = true;
        return v;
    }
    int id = -1;
    bool made = false;
};

TEST(TypeIds, BasicFactoryTakesOnlyItsOwnIds) {
    auto* extra = new OneTypeFactory;
    // Ids are given out when a control is created, so the factory has to be registered before
    // `ctrl`.
    GWCPropertiesCtrl::RegisterFactory(extra);
    GWCPropertiesCtrl ctrl;
    // The extra id must lie below the basic ones, otherwise the test would not show that the basic
    // factory also turns down ids smaller than its first.
    ASSERT_LT(extra->id, GWCType_CString);
    std::unique_ptr<GWCPropertyValue> v(ctrl.CreateValue(1, extra->id, nullptr));
    EXPECT_TRUE(extra->made);
    EXPECT_EQ(GWCBasicPropertiesFactory::Instance()->Create(1, extra->id, nullptr), nullptr);
    GWCPropertiesCtrl::UnregisterFactory(extra);
}

TEST(RegisteredMessages, SixteenNamesOneNumberEach) {
    const struct {
        const char* name;
        UINT value;
    } messages[] = {
        {"WM_PROPERTY_CHANGED", WM_PROPERTY_CHANGED},
        {"WM_PROPERTYBUTTON_CLICKED", WM_PROPERTYBUTTON_CLICKED},
        {"WM_GWCPROPERTYBUTTONBKG_CLICKED", WM_GWCPROPERTYBUTTONBKG_CLICKED},
        {"WM_GWCINPLACE_LOOSEFOCUS", WM_GWCINPLACE_LOOSEFOCUS},
        {"WM_GWCINPLACE_GAINFOCUS", WM_GWCINPLACE_GAINFOCUS},
        {"WM_GWCINPLACE_SHOW", WM_GWCINPLACE_SHOW},
        {"WM_GWCREQUESTLISTBOX", WM_GWCREQUESTLISTBOX},
        {"WM_GWCHOTLINK_CLICKED", WM_GWCHOTLINK_CLICKED},
        {"WM_GWCSELECTEDITEMDELETED", WM_GWCSELECTEDITEMDELETED},
        {"WM_GWCINPLACE_FORBIDCLICKTHROUGH", WM_GWCINPLACE_FORBIDCLICKTHROUGH},
        {"WM_GWCINPLACE_UPDATEVALUE", WM_GWCINPLACE_UPDATEVALUE},
        {"WM_GWCPROPERTY_UPDOWN", WM_GWCPROPERTY_UPDOWN},
        {"WM_GWCPROPERTY_BEGINEDIT", WM_GWCPROPERTY_BEGINEDIT},
        {"WM_GWCFEEL_LIST_SETHEIGHT", WM_GWCFEEL_LIST_SETHEIGHT},
        {"WM_GWC_WANTFOCUS", WM_GWC_WANTFOCUS},
        {"WM_GWC_NOTIFYPARENT_ARROWKEY", WM_GWC_NOTIFYPARENT_ARROWKEY},
    };
    std::set<UINT> numbers;
    for (const auto& m : messages) {
        // Windows gives registered messages numbers from 0xC000 to 0xFFFF.
        EXPECT_GE(m.value, 0xC000u) << m.name;
        // Registering a name again returns the same number, so a match proves that the constant
        // was registered under exactly this name.
        EXPECT_EQ(RegisterWindowMessageA(m.name), m.value) << m.name;
        numbers.insert(m.value);
    }
    // The set drops duplicates, so sixteen entries mean that no two messages share a number.
    EXPECT_EQ(numbers.size(), 16u);
}

}  // namespace

namespace {

TEST(Theme, ClassicDrawingWithoutTheThemeLibrary) {
    {
        GWCUxTheme theme;
        EXPECT_FALSE(theme.IsLoaded());
        EXPECT_FALSE(theme.HasManifest());
        EXPECT_EQ(theme.IsThemingPossible(), 0x2A);
    }
    // A manifest beside the program makes theming possible, yet without the
    // library every part is still drawn the classic way.
    char path[261] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    // The manifest's name is the program's full path with ".manifest" appended, extension
    // included.
    const std::string manifest = std::string(path, length) + ".manifest";
    testsupport::WriteFile(manifest, "<assembly/>");
    // The theme has to be created while the manifest exists. The file is removed right afterwards,
    // and HasManifest still answers true, so the search is done at construction.
    GWCUxTheme theme;
    std::filesystem::remove(manifest);
    EXPECT_TRUE(theme.HasManifest());
    EXPECT_EQ(theme.IsThemingPossible(), 0x95);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // False means that the theme has not drawn the part and the caller has to do it.
    EXPECT_FALSE(theme.DrawCheckBox(&dc, CRect(0, 0, 13, 13), true, true));
    EXPECT_FALSE(theme.DrawExpandGlyph(&dc, CRect(0, 0, 9, 9), true));
}

}  // namespace
