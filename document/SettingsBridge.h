#pragma once
// Copies values between the option catalogue and the project's menu settings
// record: every keyed option stands for the record field its key names.
#include "document/SchemeOptions.h"

class CMenuProject;
class CMenuSettings;

namespace OldBackend {

class Settings {
public:
    // Neither is owned; both must outlive the bridge.
    Settings(Document::SchemeOptions& options, CMenuProject& project);

    // Record to options. A loaded value is taken even where the author's
    // input check would refuse it (the skin name), so the import always
    // reaches every option.
    void ImportOptions();
    // Options to record. Never fails.
    void ExportOptions();

    class ImportOptionsFrom : public Document::SchemeOptionVisitor {
    public:
        explicit ImportOptionsFrom(const CMenuSettings& record) : record_(&record) {}
        void VisitGroup(Document::SchemeOption& option) override { option.AcceptChildren(*this); }
        void VisitText(Document::SchemeOption& option) override;
        void VisitBool(Document::SchemeOptionBool& option) override;
        void VisitInteger(Document::SchemeOption& option) override;
        void VisitColor(Document::SchemeOption& option) override { VisitText(option); }
        void VisitEnum(Document::SchemeOptionEnum& option) override;
        void VisitTuple(Document::SchemeOptionTuple& option) override { option.AcceptChildren(*this); }

    private:
        const CMenuSettings* record_;
    };

    class ExportOptionsTo : public Document::SchemeOptionVisitor {
    public:
        explicit ExportOptionsTo(CMenuSettings& record) : record_(&record) {}
        void VisitGroup(Document::SchemeOption& option) override { option.AcceptChildren(*this); }
        void VisitText(Document::SchemeOption& option) override;
        void VisitBool(Document::SchemeOptionBool& option) override;
        void VisitInteger(Document::SchemeOption& option) override;
        void VisitColor(Document::SchemeOption& option) override { VisitText(option); }
        void VisitEnum(Document::SchemeOptionEnum& option) override;
        void VisitTuple(Document::SchemeOptionTuple& option) override { option.AcceptChildren(*this); }

    private:
        CMenuSettings* record_;
    };

    // The leading decimal integer of a text (white space and a sign allowed
    // before the digits, clamped to the int range), 0 when there is none.
    static int LeadingInteger(const CString& text);

private:
    Document::SchemeOptions& options_;
    CMenuProject& project_;
};

}  // namespace OldBackend
