#pragma once
// The project of the component fixture ("Res" with "Conveyor") with the
// component's messages recorded together with their sender, for the views
// that report as themselves.

#include "projectdb/component_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::test {

class SenderComponentTest : public VariableComponentTest {
protected:
    void SetUp() override {
        VariableComponentTest::SetUp();
        Data.OnMessages = [this](TProjectMsgFlags kind, const std::string& text, void* sender) {
            Sent.push_back({kind, text});
            Senders.push_back(sender);
        };
    }

    // The values of a column over the rows of a data set, in order.
    static std::vector<std::string> Column(TProjectDataSet& rows, const std::string& field) {
        std::vector<std::string> values;
        for (rows.First(); !rows.Eof(); rows.Next())
            values.push_back(rows.FieldByName(field));
        return values;
    }

    std::vector<TMessageLine> Sent;
    std::vector<void*> Senders;
};

}  // namespace zelk::test
