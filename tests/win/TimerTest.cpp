/*
 * Runs a Timer on a Form and counts its callbacks while the test thread dispatches messages.
 * Expected ticks are awaited with PumpUntil, which returns once the count is reached and fails
 * after three seconds; expected silence needs PumpFor to run its full time. The first
 * form.Handle() call brings the window into being, so its place before or after the Timer matters.
 */
#include "Timer.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "Form.h"
#include "TestSupport.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
    TimerTest() : form(report, FormClass{"VontaTestTimerForm"}) { form.SetStyle(WS_POPUP); }

    // Declared before form, which is built on it, so it is constructed first and destroyed last.
    RecordingReport report;
    Form form;
};

} // namespace

TEST_F(TimerTest, TicksArriveOnTheFormsWindow) {
    form.Handle();
    int ticks = 0;
    Timer timer(form, 20, [&] { ++ticks; });
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(timer.Interval(), 20);
    EXPECT_TRUE(timer.Enabled());
}

TEST_F(TimerTest, TimerMadeBeforeTheWindowStartsWithIt) {
    int ticks = 0;
    Timer timer(form, 20, [&] { ++ticks; });
    PumpFor(100);
    EXPECT_EQ(ticks, 0);
    form.Handle();
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 1; }));
}

TEST_F(TimerTest, DisabledOrZeroIntervalTimerIsSilent) {
    form.Handle();
    int ticks = 0;
    Timer timer(
        form, 20, [&] { ++ticks; }, false);
    PumpFor(120);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    timer.SetInterval(0);
    const int before = ticks;
    PumpFor(120);
    EXPECT_EQ(ticks, before);
    timer.SetInterval(20);
    EXPECT_TRUE(PumpUntil([&] { return ticks > before; }));
}

TEST_F(TimerTest, ErrorInATickIsReportedAndTheTimerGoesOn) {
    form.Handle();
    int ticks = 0;
    Timer timer(form, 20, [&] {
        // Only the first tick throws, so a count of 2 proves another tick followed the error.
        if (++ticks == 1)
            throw std::runtime_error("Tick failed");
    });
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    ASSERT_FALSE(report.texts.empty());
    EXPECT_EQ(report.texts[0], "Tick failed");
}

TEST_F(TimerTest, DestroyedTimerTicksNoMoreAndMayOutliveItsForm) {
    form.Handle();
    int ticks = 0;
    {
        // The inner scope ends the timer while the form's window lives on, so the later silence
        // comes from the timer's destruction.
        Timer timer(form, 20, [&] { ++ticks; });
        EXPECT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    }
    const int before = ticks;
    PumpFor(120);
    EXPECT_EQ(ticks, before);

    auto orphan = std::make_unique<Form>(report, FormClass{"VontaTestTimerForm"});
    auto timer = std::make_unique<Timer>(*orphan, 20, [] {});
    orphan.reset();
    timer->SetEnabled(true); // no form left: nothing happens
    timer.reset();
}
