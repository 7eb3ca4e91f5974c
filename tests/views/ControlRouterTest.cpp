// Event routing: one handler per control identifier and per window message; a second binding
// is refused and the first stays; the click and event adapters filter by event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/pages/ControlRouter.h"
#include "views/peliskui/MEvent.h"

namespace {

using PeliskUI::kEventClick;
using PeliskUI::kEventEditBegin;
using PeliskUI::kEventEditEnd;

TEST(ControlRouter, ASecondBindingOfOneIdentifierFailsAndTheFirstStays) {
    pages::ControlRouter router;
    std::vector<std::string> calls;
    // Bind gives false when the identifier already has a handler, and the earlier handler keeps
    // it.
    EXPECT_TRUE(router.Bind(88, [&](int, int64_t) { calls.push_back("first"); }));
    EXPECT_FALSE(router.Bind(88, [&](int, int64_t) { calls.push_back("second"); }));
    EXPECT_FALSE(router.Bind(89, nullptr)) << "an empty handler is refused";
    EXPECT_FALSE(router.IsBound(89));
    // Dispatch gives true when a handler was found and run.
    EXPECT_TRUE(router.Dispatch(88, kEventClick, 0));
    EXPECT_EQ(calls, std::vector<std::string>{"first"});

    // Message handlers return a value, which DispatchMessage passes back: 101 + 1 = 102.
    EXPECT_TRUE(router.BindMessage(0x06AD, [](uint64_t, int64_t lparam) { return lparam + 1; }));
    EXPECT_FALSE(router.BindMessage(0x06AD, [](uint64_t, int64_t) { return int64_t(-1); }));
    EXPECT_EQ(router.DispatchMessage(0x06AD, 0, 101), 102);
}

TEST(ControlRouter, UnboundIdentifiersAndMessagesAreReportedAsSuch) {
    pages::ControlRouter router;
    EXPECT_FALSE(router.Dispatch(5, kEventClick, 0));
    // An unhandled message gives nullopt, so it is never confused with a handler that returns 0.
    EXPECT_EQ(router.DispatchMessage(0x07E6, 0, 0), std::nullopt);
    router.Bind(5, [](int, int64_t) {});
    // Binding 5 does nothing for 6; each identifier is looked up exactly.
    EXPECT_FALSE(router.Dispatch(6, kEventClick, 0));
    EXPECT_TRUE(router.Dispatch(5, kEventClick, 0));
}

TEST(ControlRouter, HandlersGetTheEventAndItsParameter) {
    pages::ControlRouter router;
    std::vector<std::pair<int, int64_t>> all;
    int clicks = 0;
    std::vector<int64_t> editEnds;
    router.Bind(1, [&](int event, int64_t param) { all.emplace_back(event, param); });
    router.Bind(2, pages::OnClick([&] { ++clicks; }));
    router.Bind(3,
                pages::OnEvent(kEventEditEnd, [&](int64_t param) { editEnds.push_back(param); }));
    for (int id : {1, 2, 3}) {
        for (int event : {kEventClick, kEventEditBegin, kEventEditEnd}) {
            // The parameter is 40 plus the event, so each expected pair below shows which event
            // was delivered with which parameter.
            router.Dispatch(id, event, 40 + event);
        }
    }
    // Only the plain handler on id 1 sees all three events; OnClick on id 2 runs once, and OnEvent
    // on id 3 runs only for edit end.
    EXPECT_EQ(all, (std::vector<std::pair<int, int64_t>>{
                       {kEventClick, 42}, {kEventEditBegin, 70}, {kEventEditEnd, 69}}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(editEnds, std::vector<int64_t>{69});
}

// A handler may bind further identifiers while it runs (a page building a dialog's handlers);
// it keeps running on its own copy.
TEST(ControlRouter, AHandlerMayBindWhileItRuns) {
    pages::ControlRouter router;
    int runs = 0;
    router.Bind(1, [&](int, int64_t) {
        // Binds identifiers 100 through 163, 64 in all, from inside the handler that is running;
        // the check on 163 shows the last one took.
        for (int id = 100; id < 164; ++id) {
            router.Bind(id, [](int, int64_t) {});
        }
        ++runs;
    });
    EXPECT_TRUE(router.Dispatch(1, kEventClick, 0));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(router.IsBound(163));
}

}  // namespace
