// Test entry: windows need an application object; they run offscreen.
#include "errorhandler.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    VdApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
