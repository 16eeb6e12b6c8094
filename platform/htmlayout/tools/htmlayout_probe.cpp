// Loads a page into the engine (as a page window would, without a window)
// and prints, one JSON line per command, what the engine finds: the elements a
// selector selects and the boxes of elements with an id. For comparing the
// engine with a browser.
//
//   htmlayout_probe [--size W H] PAGE.html COMMAND...
//     --select SELECTOR           {"select": S, "matches": [path, ...]}  (or "error")
//     --remove SELECTOR ATTRIBUTE removes the attribute from the first match
//     --boxes                     {"boxes": {id: [left, top, right, bottom], ...}}
// An element's path is its index among its parent's element children, from
// the root down, joined with "/" (the root is "").
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/View.h"

namespace {

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
        else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string PathOf(htmlayout::Document& page, htmlayout::Node* node) {
    std::string path;
    for (htmlayout::Node* n = node; n; n = page.ParentOf(n)) {
        htmlayout::Node* parent = page.ParentOf(n);
        if (!parent) break;
        const auto siblings = page.ChildrenOf(parent);
        size_t index = 0;
        while (index < siblings.size() && siblings[index] != n) index++;
        path = std::to_string(index) + (path.empty() ? "" : "/" + path);
    }
    return path;
}

BOOL Collect(HELEMENT he, LPVOID param) {
    static_cast<std::vector<HELEMENT>*>(param)->push_back(he);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 800, height = 600, i = 1;
    if (argc > 3 && std::string(argv[1]) == "--size") {
        width = std::atoi(argv[2]);
        height = std::atoi(argv[3]);
        i = 4;
    }
    if (i >= argc) {
        std::cerr << "usage: htmlayout_probe [--size W H] PAGE.html COMMAND...\n";
        return 2;
    }
    const std::string file = argv[i++];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "htmlayout_probe: cannot read " << file << "\n";
        return 1;
    }
    std::ostringstream markup;
    markup << in.rdbuf();
    htmlayout::DetachedHost host;
    htmlayout::View view(reinterpret_cast<HWND>(1), host);
    view.SetSize(width, height);
    if (!view.LoadHtml(markup.str(), file)) {
        std::cerr << "htmlayout_probe: the engine refused " << file << "\n";
        return 1;
    }
    htmlayout::Document& page = *view.Page();
    for (; i < argc; i++) {
        const std::string command = argv[i];
        if (command == "--select" && i + 1 < argc) {
            const std::string selector = argv[++i];
            std::vector<HELEMENT> found;
            if (HTMLayoutSelectElements(view.Root(), selector.c_str(), Collect, &found) != HLDOM_OK) {
                std::cout << "{\"select\": " << Json(selector) << ", \"error\": true}\n";
                continue;
            }
            std::cout << "{\"select\": " << Json(selector) << ", \"matches\": [";
            for (size_t k = 0; k < found.size(); k++)
                std::cout << (k ? ", " : "") << Json(PathOf(page, static_cast<htmlayout::Node*>(found[k])));
            std::cout << "]}\n";
        } else if (command == "--remove" && i + 2 < argc) {
            const std::string selector = argv[++i], attribute = argv[++i];
            std::vector<HELEMENT> found;
            HTMLayoutSelectElements(view.Root(), selector.c_str(), Collect, &found);
            if (!found.empty()) HTMLayoutSetAttributeByName(found.front(), attribute.c_str(), nullptr);
            view.Flush();
        } else if (command == "--boxes") {
            view.Flush();
            std::cout << "{\"boxes\": {";
            bool first = true;
            page.ForEach([&](htmlayout::Node* node) {
                const std::string* id = page.AttributeOf(node, "id");
                if (!id || !page.Displayed(node)) return;
                const RECT r = page.BorderBox(node);
                std::cout << (first ? "" : ", ") << Json(*id) << ": [" << r.left << ", " << r.top << ", " << r.right
                          << ", " << r.bottom << "]";
                first = false;
            });
            std::cout << "}}\n";
        } else {
            std::cerr << "htmlayout_probe: unknown command " << command << "\n";
            return 2;
        }
    }
    return 0;
}
