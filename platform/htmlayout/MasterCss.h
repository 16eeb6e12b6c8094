/*
 * Holds, as one string of CSS, the look an element has before a page's own styles say otherwise.
 * Nothing runs here; the text takes effect once it is parsed as a style sheet. Besides display
 * types, margins and fonts it ties elements to code: the behavior property on a[href] makes a link
 * act as one, so an anchor without href gets neither the link's look nor its behaviour from these
 * rules.
 */
#pragma once
// The engine's default style sheet: HTML's usual defaults (as browsers give
// them, so pages look the same in both), and the engine's own elements and
// behaviours.
namespace htmlayout {

// The more specific rule wins: input[type=progress] replaces the width, padding, border, colours
// and cursor of input but keeps its inline-block display and middle alignment. Margins in em count
// from the element's own font size: where body text is 16px, h1 is 32px and its 0.67em margins are
// 21.44px.
inline constexpr const char* kMasterCss = R"css(
html { display: block; }
head, style, script, title, meta, link, base, template, popup { display: none; }
body { display: block; margin: 8px; }
div, p, form, center, blockquote, address, pre, hr, dl, dt, dd, fieldset, legend, header, footer,
section, article, nav, aside, main, figure, figcaption, h1, h2, h3, h4, h5, h6, ul, ol { display: block; }
p, dl, blockquote, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; margin-top: 1em; margin-bottom: 1em; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
small { font-size: smaller; }
big { font-size: larger; }
hr { border: 1px inset; margin-top: 0.5em; margin-bottom: 0.5em; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; behavior: hyperlink; }
button { display: inline-block; }

input { display: inline-block; vertical-align: middle; width: 150px; padding: 1px 2px;
        border: 2px inset #767676; background-color: white; color: black; cursor: text;
        font-family: sans-serif; font-size: 13px; }
input[type=progress] { width: 150px; height: 14px; padding: 0; border: 1px solid #767676;
                       background-color: #E6E6E6; color: #3A8EE6; cursor: default; }
)css";

}  // namespace htmlayout
