// What every test binary includes: the window headers and GoogleTest.
#pragma once
#include "ui.h"
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
