// Test entry: windows need an application object; they run offscreen.
#include "errorhandler.h"
#include "installkinds.h"
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    // --engine=postgres: the second run of the tests, against the database server PGHOST names.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--engine=postgres") == 0) qputenv("VD_TEST_ENGINE", "postgres");
    // Without a server (a plain ctest on a developer's machine) that run is skipped, which CTest
    // reports as such; scripts/test.sh starts one.
    if (!::testing::GTEST_FLAG(list_tests) && qgetenv("VD_TEST_ENGINE").trimmed().toLower() == "postgres" &&
        qgetenv("PGHOST").isEmpty()) {
        std::fprintf(stderr, "no database server: PGHOST is not set (scripts/test.sh starts one)\n");
        return 77;
    }
    VdApplication app(argc, argv);
    // The kinds of the document registry, as both programs install them at start.
    InstallDocKinds();
    return RUN_ALL_TESTS();
}
