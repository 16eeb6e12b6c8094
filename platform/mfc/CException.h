#pragma once
// The class library's exceptions, thrown as pointers the catcher deletes
// (e->Delete()), as the class library does.
#include <string>

#include "platform/mfc/Afx.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // Fills `text` with the exception's message; FALSE when it has none.
    virtual BOOL GetErrorMessage(LPSTR text, UINT size, UINT* helpContext = nullptr) const;
    void Delete() { delete this; }

protected:
    explicit CException(std::string message) : message_(std::move(message)) {}

private:
    std::string message_;
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() : CException("A required resource was unavailable.") {}
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException() : CException("Invalid argument.") {}
};

[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowInvalidArgException();
