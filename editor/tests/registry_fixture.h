#pragma once
// A service registry in-process: its own database and compatibility folder, an
// application object with the program's name, scripted answers, and the
// default skin stored where the registry's engine finds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/AppGlobals.h"
#include "editor/Registry.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "skins/SchemeAdapter.h"
#include "skins/SkinRepository.h"
#include "skins/tests/adapter_fixture.h"

class RegistryFixture : public ::testing::Test {
protected:
    explicit RegistryFixture(int defaultFading) {
        std::filesystem::create_directories(compat);
        SetSchemesDirectory(compat.string());
        SetGraphicsDirectory(compat.string());
        skins.WriteSimple("default.qbs", defaultFading);
        app.m_pszAppName = "Orvanex";
    }
    ~RegistryFixture() override { Registry::Destroy(); }

    // The registry's engine, with the default skin stored.
    Registry* StartEngine(std::vector<std::string> arguments) {
        app.m_arguments = std::move(arguments);
        Registry* registry = Registry::Instance();
        registry->InitEngine();
        Skin simple = Adapter().ToSkin(skins.mapper.Load("default.qbs"));
        simple.guid = SkinRepository::kDefaultGuid;
        registry->repository->Put(simple);
        return registry;
    }
    SchemeAdapter Adapter() { return SchemeAdapter(&skins.repository, &skins.mapper); }

    adapterfixture::TestSnapshots snapshots;
    adapterfixture::Skins skins;
    testsupport::ScopedEnv data{"XDG_DATA_HOME", (skins.root / "data").string()};
    std::filesystem::path compat = skins.root / "Compatibility";
    CWinApp app;
    platform::win32::ScriptedAnswerer answerer;
    platform::win32::ScopedAnswerer answering{answerer};
};
