/*
 * Wraps a TNetInterfaceList and records what its handlers receive, so a test can work on the list
 * and then ask what was reported. The handlers are set before a fixture is loaded, so reports made
 * while loading are kept too. Nothing here empties the records, so a test interested in one step
 * has to clear them first.
 */
#pragma once
// Test fixture: a net interface script with its handlers recorded.

#include "netmodel/net_interface_list.h"
#include "test_paths.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk::fixtures {

inline std::string DataFile(const std::string& name) {
    return std::string(ZELK_TEST_DATA_DIR) + "/netmodel/" + name;
}

struct Message {
    TGraphFlags kind;
    std::string text;
};

// A script, empty or loaded from a fixture under tests/data/netmodel, with
// its messages and state changes recorded.
struct Script {
    TNetInterfaceList list;
    std::vector<Message> messages;
    std::vector<TNetInterfaceState> states;

    explicit Script(const std::string& fixture = "", const char* netKind = "ZUVI-ZEZ") {
        // The handler holds the address of this object, so a Script must not be copied or moved
        // once built.
        list.OnStatusInformation = [this](TGraphFlags f, const std::string& s) {
            messages.push_back({f, s});
        };
        list.OnStateChange = [this](TNetInterfaceState s) { states.push_back(s); };
        // Only the pointer is captured; the text must outlive the list, as a literal does.
        list.OnGetKindOfNet = [netKind] { return std::string(netKind); };
        if (!fixture.empty()) list.LoadFromFile(DataFile(fixture));
    }
    bool Said(const std::string& text) const {
        for (const auto& m : messages)
            if (m.text == text) return true;
        return false;
    }
    bool Said(TGraphFlags kind, const std::string& text) const {
        for (const auto& m : messages)
            if (m.kind == kind && m.text == text) return true;
        return false;
    }
    std::unique_ptr<TInterField> Field(std::int32_t id, const std::string& name, TFieldTypes type,
                                       TNodeSource source = nsoNotSpecified) {
        return list.BuildField(id, name, type, -1, false, source);
    }
};

}  // namespace zelk::fixtures
