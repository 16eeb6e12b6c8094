#pragma once
// The nested exception pattern: every class that reports errors owns a class
// `Exception` whose text starts with the class word, may own a cause of the same
// class, and whose what() lists the causes one line per level.
//
// Declare one inside a class with
//     LINTARO_EXCEPTION("Ini");                        // a copy keeps the text, drops the cause
//     LINTARO_EXCEPTION_KEEPING_CAUSE("Document");     // a copy keeps the cause
#include <memory>
#include <stdexcept>
#include <string>

namespace Utils {

enum class CausePolicy {
    // The copy made by a throw carries the full text as its message and owns no cause.
    CopyText,
    // The copy carries the same message and a copy of the cause.
    CopyCause,
};

template <class Derived, CausePolicy Policy>
class NestedException : public std::runtime_error {
public:
    explicit NestedException(const char* text)
        : std::runtime_error(Prefixed(text)) {}
    explicit NestedException(const std::string& text)
        : std::runtime_error(Prefixed(text)) {}
    // The cause's message is the inner exception's what() verbatim.
    NestedException(const std::string& text, const std::exception& inner)
        : std::runtime_error(Prefixed(text)), cause_(std::make_unique<Derived>(inner)) {}
    NestedException(const char* text, const std::exception& inner)
        : NestedException(std::string(text), inner) {}
    // Any other exception: its text verbatim, no class word, no cause.
    explicit NestedException(const std::exception& other)
        : std::runtime_error(other.what()) {}

    NestedException(const NestedException& other)
        : std::runtime_error(Policy == CausePolicy::CopyText ? other.FullText()
                                                             : std::string(other.Message())) {
        if (Policy == CausePolicy::CopyCause && other.cause_)
            cause_ = std::make_unique<Derived>(*other.cause_);
    }
    NestedException& operator=(const NestedException& other) {
        if (this != &other) {
            NestedException copy(other);
            std::runtime_error::operator=(copy);
            cause_ = std::move(copy.cause_);
        }
        return *this;
    }
    ~NestedException() override = default;

    const char* what() const noexcept override {
        try {
            buffer_ = FullText();
            return buffer_.c_str();
        } catch (...) {
            return Message();
        }
    }

    const Derived* GetCause() const noexcept { return cause_.get(); }

    // The message without causes.
    const char* Message() const noexcept { return std::runtime_error::what(); }

private:
    static std::string Prefixed(const std::string& text) {
        return std::string(Derived::ClassWord()) + ": " + text;
    }
    std::string FullText() const {
        std::string text = Message();
        if (cause_) {
            text += '\n';
            text += cause_->what();
        }
        return text;
    }

    std::unique_ptr<Derived> cause_;
    mutable std::string buffer_;
};

// Fills the numbered placeholders %1%, %2%, ... of a message (Boost.Format rules).
template <class... Args>
std::string FormatMessage(const std::string& format, const Args&... args);

// The system's text for the calling thread's last error (see platform/base/LastError.h).
std::string GetLastErrorMessage();

}  // namespace Utils

#define LINTARO_EXCEPTION_WITH_POLICY(word, policy)                                   \
    class Exception : public ::Utils::NestedException<Exception, policy> {          \
    public:                                                                         \
        using ::Utils::NestedException<Exception, policy>::NestedException;         \
        static const char* ClassWord() { return word; }                             \
    }

#define LINTARO_EXCEPTION(word) LINTARO_EXCEPTION_WITH_POLICY(word, ::Utils::CausePolicy::CopyText)
#define LINTARO_EXCEPTION_KEEPING_CAUSE(word) \
    LINTARO_EXCEPTION_WITH_POLICY(word, ::Utils::CausePolicy::CopyCause)

#include <boost/format.hpp>

template <class... Args>
std::string Utils::FormatMessage(const std::string& format, const Args&... args) {
    boost::format f(format);
    (void)std::initializer_list<int>{((f % args), 0)...};
    return f.str();
}
