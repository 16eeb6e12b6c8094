/*
 * Moves values between the option tree and the project's menu settings record with two visitors,
 * one for each direction. Groups and tuples only pass the visitor on to their children; the other
 * options copy one record field, found by the option's key number. Booleans, integers and enums
 * are converted between their option form and an int on the way, while texts and colours travel as
 * text.
 */
#include "document/SettingsBridge.h"

#include <cctype>
#include <climits>

#include "document/MenuProject.h"

namespace OldBackend {

Settings::Settings(Document::SchemeOptions& options, CMenuProject& project) : options_(options), project_(project) {}

void Settings::ImportOptions() {
    ImportOptionsFrom visitor(project_.menuSettings);
    options_.Accept(visitor);
}

void Settings::ExportOptions() {
    ExportOptionsTo visitor(project_.menuSettings);
    options_.Accept(visitor);
}

int Settings::LeadingInteger(const CString& text) {
    const char* p = text.GetString();
    // The casts matter: isspace and isdigit are undefined for negative values, which a plain char
    // above 127 may be.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        // Clamping in each round to 2147483648, one above INT_MAX, keeps the multiplication from
        // overflowing and still lets a negated value reach INT_MIN: "-3000000000" gives
        // -2147483648, "3000000000" gives 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// ---- record to options ----

void Settings::ImportOptionsFrom::VisitText(Document::SchemeOption& option) {
    option.StoreValue(record_->Text(option.GetKeyNumber()));
}

void Settings::ImportOptionsFrom::VisitBool(Document::SchemeOptionBool& option) {
    option.SetBool(record_->Int(option.GetKeyNumber()) != 0);
}

void Settings::ImportOptionsFrom::VisitInteger(Document::SchemeOption& option) {
    CString text;
    text.Format("%d", record_->Int(option.GetKeyNumber()));
    option.SetValue(text);
}

void Settings::ImportOptionsFrom::VisitEnum(Document::SchemeOptionEnum& option) {
    // The number is kept even when the enum has no entry for it, so an export writes it back
    // unchanged.
    option.SetCurrentValue(record_->Int(option.GetKeyNumber()));
}

// ---- options to record ----

void Settings::ExportOptionsTo::VisitText(Document::SchemeOption& option) {
    record_->Text(option.GetKeyNumber()) = option.GetValue();
}

void Settings::ExportOptionsTo::VisitBool(Document::SchemeOptionBool& option) {
    record_->Int(option.GetKeyNumber()) = option.GetBool() ? 1 : 0;
}

void Settings::ExportOptionsTo::VisitInteger(Document::SchemeOption& option) {
    record_->Int(option.GetKeyNumber()) = LeadingInteger(option.GetValue());
}

void Settings::ExportOptionsTo::VisitEnum(Document::SchemeOptionEnum& option) {
    record_->Int(option.GetKeyNumber()) = option.GetCurrentValue();
}

}  // namespace OldBackend
