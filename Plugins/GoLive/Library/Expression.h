#pragma once
// The regular expressions of the extension: Perl syntax with "." matching line
// breaks, and the character classes of the C locale whatever the host's locale
// is, as Perl has them on bytes.
#include <boost/regex.hpp>

#include <locale>
#include <string>

namespace Velmora {
namespace Menu {

inline boost::regex PerlExpression(const std::string& text) {
    boost::regex expression;
    expression.imbue(std::locale::classic());
    expression.assign(text, boost::regex::perl | boost::regex::mod_s);
    return expression;
}

}  // namespace Menu
}  // namespace Velmora
