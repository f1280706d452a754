#pragma once
// One QApplication for a whole window test program, on the offscreen
// platform unless the environment names another.

#include "shared/application_environment.h"

#include <QApplication>

namespace zelk {

class QtTestEnvironment : public TApplicationEnvironment<QApplication> {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        TApplicationEnvironment::SetUp();
    }
};

[[maybe_unused]] inline const auto* const QtEnv =
    ::testing::AddGlobalTestEnvironment(std::make_unique<QtTestEnvironment>().release());

}  // namespace zelk
