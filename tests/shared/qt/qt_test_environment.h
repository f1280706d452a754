#pragma once
// One QApplication for a whole window test program, on the offscreen
// platform unless the environment names another.

#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace zelk {

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QApplication>(Argc, Argv.data());
    }
    void TearDown() override { App.reset(); }

private:
    char Name[5] = "test";
    int Argc = 1;
    std::array<char*, 2> Argv{Name, nullptr};
    std::unique_ptr<QApplication> App;
};

[[maybe_unused]] inline const auto* const QtEnv =
    ::testing::AddGlobalTestEnvironment(std::make_unique<QtTestEnvironment>().release());

}  // namespace zelk
