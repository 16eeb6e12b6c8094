/*
 * Checks the fixed table that links host numbers and host names, in both directions, and the
 * errors for entries it lacks. The static lookups and the PluginHost constructors run on the same
 * inputs, so a constructor must accept and refuse just what its lookup does. Plugin is then built
 * from a number and must take its host name from the same table.
 */
#include "foundation/Plugin.h"
#include "foundation/PluginHost.h"

#include <gtest/gtest.h>

using Velmora::Menu::Plugin;
using Velmora::Menu::PluginHost;

namespace {

TEST(PluginHostTest, NamesOfKinds) {
    const std::pair<int, const char*> cases[] = {
        {0, "None"},
        {1, "Dreamweaver"},
        {2, "Expression Web"},
        {3, "FrontPage"},
        {4, "GoLive"},
        {5, "PluginHost: unable to find host name for type 5"},
        {-1, "PluginHost: unable to find host name for type -1"},
    };
    for (const auto& [kind, name] : cases) {
        std::string answer;
        // The name column holds either the host name or the full error text. For kind 5 GetName
        // throws before anything is assigned, so the handler puts the message in answer and one
        // comparison serves both outcomes.
        try {
            answer = PluginHost::GetName(kind);
            PluginHost host(kind);
            EXPECT_EQ(host.GetType(), kind);
            EXPECT_EQ(host.GetName(), answer);
        } catch (const PluginHost::Exception& e) {
            answer = e.what();
            EXPECT_THROW(PluginHost{kind}, PluginHost::Exception);
        }
        EXPECT_EQ(answer, name);
    }
}

TEST(PluginHostTest, KindsOfNamesIgnoreCase) {
    const std::pair<const char*, int> cases[] = {
        {"GoLive", 4}, {"golive", 4}, {"GOLIVE", 4}, {"expression web", 2}, {"NONE", 0},
        {"dreamWeaver", 1}, {"Word", -1}, {"", -1}, {"GoLive ", -1}, {"ExpressionWeb", -1},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        // A kind of -1 marks a name that must be refused. Letter case is ignored, but blanks
        // count: "GoLive " and "ExpressionWeb" both fail.
        if (kind < 0) {
            std::string expected = std::string("PluginHost: unable to find host type for name \"") + name + "\"";
            try {
                PluginHost::GetType(name);
                ADD_FAILURE() << "no error";
            } catch (const PluginHost::Exception& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
            EXPECT_THROW(PluginHost{std::string(name)}, PluginHost::Exception);
            continue;
        }
        EXPECT_EQ(PluginHost::GetType(name), kind);
        // Built from a name, the host keeps the name as it was given.
        PluginHost host{std::string(name)};
        EXPECT_EQ(host.GetType(), kind);
        EXPECT_EQ(host.GetName(), name);
    }
}

TEST(PluginTest, EntryTakesTheTableName) {
    Plugin plugin(4, "/opt/velmora/Orvanex");
    EXPECT_EQ(plugin.GetHostType(), 4);
    EXPECT_EQ(plugin.GetHostName(), "GoLive");
    EXPECT_EQ(plugin.GetLocation(), "/opt/velmora/Orvanex");
    // A number outside the table already fails in the constructor.
    EXPECT_THROW(Plugin(9, "/opt/velmora/Orvanex"), PluginHost::Exception);
}

}  // namespace
