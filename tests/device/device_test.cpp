/*
 * Checks the device layer through its public calls, from queued keys to the trace stream. Most
 * cases drive a Device on a headless backend whose time is virtual, so delays and tones can be
 * compared with computed seconds. The key queue, the calendar functions and the start time parser
 * are tested by themselves, without a device.
 */
#include "device/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "device/headless/headless.h"

#include <nlohmann/json.hpp>

using namespace tov::device;

namespace {

double at(const char* when) { return *parseStartTime(when); }

// A headless device without a script; tones are recorded as they sound.
class DeviceTest : public ::testing::Test {
 protected:
  // Notes the tone and then hands it on, because the base class moves the virtual clock by its
  // length.
  struct Recorder : HeadlessBackend {
    using HeadlessBackend::HeadlessBackend;
    void tone(double hertz, double seconds, Device& device) override {
      tones.push_back({hertz, seconds});
      HeadlessBackend::tone(hertz, seconds, device);
    }
    std::vector<std::pair<double, double>> tones;
  };
  explicit DeviceTest(const char* start = "2025-09-01 09:00:00")
      : backend(at(start), std::nullopt, ".", messages), dev(backend) {}
  // The order matters: the backend needs the message stream and the device needs the backend, and
  // members are destroyed from the bottom up.
  std::ostringstream messages;
  Recorder backend;
  Device dev;
};

// ------------------------------------------------------------------ keys

TEST(KeyQueueTest, ExtendedKeyIsZeroAndScanCode) {
  // An extended key takes two places, a zero and its scan code, so the size is 1 + 2 + 1 = 4.
  // popKey() takes both at once.
  KeyQueue q;
  q.pushChar('a');
  q.pushExtended(scan::kUp);
  q.pushChar(kEnter);
  EXPECT_EQ(q.size(), 4u);
  EXPECT_EQ(q.popKey(), "a");
  EXPECT_EQ(q.popKey(), std::string("\0\x48", 2));
  EXPECT_EQ(q.popKey(), "\r");
  EXPECT_EQ(q.popKey(), "");
  EXPECT_EQ(q.popByte(), -1);
}

// The exact capacity is left open, and the expected start follows from what remains. With 512 keys
// left the first would be number 1488, a 'g', as 1488 % 26 is 6.
TEST(KeyQueueTest, FloodKeepsTheNewestKeys) {
  KeyQueue q;
  for (int i = 0; i < 2000; ++i) q.pushChar(static_cast<std::uint8_t>('a' + i % 26));
  EXPECT_LE(q.size(), 512u);
  EXPECT_GE(q.size(), 16u);
  // What is left is the tail of what was typed, in order.
  const int first = 2000 - static_cast<int>(q.size());
  for (int i = first; i < 2000; ++i) ASSERT_EQ(q.popByte(), 'a' + i % 26) << i;
}

// If the cut fell between a zero and its scan code, the oldest entry would read as a plain 'K' or
// 'M' (0x4b, 0x4d), which the check in the loop refuses.
TEST(KeyQueueTest, FloodOfExtendedKeysDropsWholeKeys) {
  KeyQueue q;
  for (int i = 0; i < 1000; ++i) {
    q.pushExtended(i % 2 ? scan::kLeft : scan::kRight);
    q.pushChar('x');
  }
  EXPECT_LE(q.size(), 512u);
  KeyCode last;
  while (!q.empty()) {
    const KeyCode k = q.popKey();
    ASSERT_TRUE(k == "x" || k == std::string("\0\x4b", 2) || k == std::string("\0\x4d", 2))
        << static_cast<int>(k[0]);
    last = k;
  }
  EXPECT_EQ(last, "x");
}

TEST_F(DeviceTest, ReadKeyOfArrowUpGivesTwoCharacters) {
  dev.keys().pushExtended(scan::kUp);
  EXPECT_TRUE(dev.keyWaiting());
  const KeyCode k = dev.readKey();
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0], '\0');
  EXPECT_EQ(k[1], 72);
  EXPECT_EQ(dev.readKey(), "");
  EXPECT_FALSE(dev.keyWaiting());
}

// waitKey() hands out one byte a call, so a caller that gets 0 has to call again for the scan
// code.
TEST_F(DeviceTest, WaitKeyLeavesTheScanCodeWaiting) {
  dev.keys().pushExtended(scan::kF1);
  dev.keys().pushChar('j');
  EXPECT_EQ(dev.waitKey(), 0);
  EXPECT_EQ(dev.waitKey(), 59);
  EXPECT_EQ(dev.waitKey(), 'j');
}

TEST_F(DeviceTest, DiscardKeysThrowsAwayWhatWasTyped) {
  dev.keys().pushChar('a');
  dev.keys().pushExtended(scan::kDown);
  dev.discardKeys();
  EXPECT_FALSE(dev.keyWaiting());
}

// ------------------------------------------------------------------ clock and calendar

struct DateCase {
  const char* text;
  bool accepted;
  const char* shown;
};

// The rows share one device and build on each other: the refused ones expect 12-01-1999 because
// the last accepted row set it.
TEST_F(DeviceTest, SetSystemDate) {
  const DateCase cases[] = {
      {"2-31-2027", true, "02-28-2027"},   // cut to the month's last day
      {"2-29-2028", true, "02-29-2028"},   // leap year
      {"3-5-2026", true, "03-05-2026"},    // without leading zeros
      {"12-01-1999", true, "12-01-1999"},  // with them
      {"13-1-2026", false, "12-01-1999"},
      {"0-10-2026", false, "12-01-1999"},
      {"4-0-2026", false, "12-01-1999"},
      {"4-10", false, "12-01-1999"},
      {"hello", false, "12-01-1999"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(dev.setSystemDate(c.text), c.accepted) << c.text;
    EXPECT_EQ(dev.systemDate(), c.shown) << c.text;
  }
}

TEST_F(DeviceTest, SettingTheDateKeepsTheTimeOfDay) {
  ASSERT_TRUE(dev.setSystemDate("6-15-2030"));
  EXPECT_EQ(dev.timeOfDay(), "09:00:00");
  EXPECT_EQ(dev.now().year, 2030);
}

class MidnightTest : public DeviceTest {
 protected:
  MidnightTest() : DeviceTest("2025-12-31 23:59:59") {}
};

// 86399 + 2 - 86400 gives 1. The margin of 0.01 leaves room for the virtual time that clock reads
// cost.
TEST_F(MidnightTest, ClockWrapsAndTheDateAdvances) {
  EXPECT_EQ(dev.systemDate(), "12-31-2025");
  const double before = dev.secondsSinceMidnight();
  EXPECT_NEAR(before, 86399, 0.01);
  dev.delaySeconds(2);
  const double after = dev.secondsSinceMidnight();
  EXPECT_NEAR(after, 1, 0.01);
  EXPECT_EQ(dev.systemDate(), "01-01-2026");
  EXPECT_EQ(dev.timeOfDay(), "00:00:01");
}

TEST_F(MidnightTest, ASetDateAlsoAdvancesAtMidnight) {
  ASSERT_TRUE(dev.setSystemDate("2-28-2027"));
  dev.delaySeconds(2);
  EXPECT_EQ(dev.systemDate(), "03-01-2027");
}

// The empty loop ends only because a clock read moves virtual time forward. timeOfDay() still
// shows 09:00:00, as it drops the half second.
TEST_F(DeviceTest, ClockReadsCostVirtualTimeSoPollingLoopsEnd) {
  const double start = dev.secondsSinceMidnight();
  while (dev.secondsSinceMidnight() - start < 0.5) {
  }
  EXPECT_NEAR(backend.elapsed(), 0.5, 0.01);
  EXPECT_EQ(dev.timeOfDay(), "09:00:00");
}

TEST(Calendar, DaysRoundTripAndMonthLengths) {
  for (long long d = daysFromCivil(1980, 1, 1); d < daysFromCivil(2100, 1, 1); d += 37) {
    int y, m, day;
    civilFromDays(d, y, m, day);
    ASSERT_EQ(daysFromCivil(y, m, day), d);
    ASSERT_LE(day, daysInMonth(y, m));
  }
  EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(daysInMonth(2000, 2), 29);
  EXPECT_EQ(daysInMonth(1900, 2), 28);
  EXPECT_EQ(daysInMonth(2024, 2), 29);
  EXPECT_EQ(daysInMonth(2025, 4), 30);
}

// One day is 86400 seconds, and 01:02:03 is 3600 + 120 + 3 = 3723. The time may be left out whole,
// which means midnight, but a time without seconds is refused.
TEST(StartTime, ParsesDateAndTime) {
  EXPECT_EQ(*parseStartTime("1970-01-02 01:02:03"), 86400 + 3723);
  EXPECT_EQ(*parseStartTime("1970-01-02"), 86400);
  for (const char* bad : {"2025-02-29", "2025-13-01 00:00:00", "2025-01-01 24:00:00", "tomorrow",
                          "2025-01-01 10:00"})
    EXPECT_FALSE(parseStartTime(bad)) << bad;
}

TEST_F(DeviceTest, RandomIsInUnitRangeAndRepeatsForASeed) {
  dev.seedRandom(42);
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) {
    const double r = dev.random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    first.push_back(r);
  }
  dev.seedRandom(42);
  for (double r : first) ASSERT_EQ(dev.random(), r);
}

// ------------------------------------------------------------------ sound

TEST_F(DeviceTest, ToneLastsTicksOverEighteenPointTwo) {
  dev.playTone(440, 18.2);
  ASSERT_EQ(backend.tones.size(), 1u);
  EXPECT_DOUBLE_EQ(backend.tones[0].second, 1.0);
  EXPECT_NEAR(backend.elapsed(), 1.0, 1e-9);
}

// At tempo 120 a quarter note takes 0.5 s, and the seven lengths add up to 4.25 s. A quarter
// sounds for 0.4375 s and the rest of it passes in silence, so the clock counts full lengths.
// Pitches are compared as ratios, which leaves the tuning open.
TEST_F(DeviceTest, CallUpTuneHasItsLengthsAndPitches) {
  dev.playMusic(">D4D2<B4>D4C4<B8G2");
  const auto& t = backend.tones;
  ASSERT_EQ(t.size(), 7u);
  // Lengths 4 2 4 4 4 8 2 at tempo 120, each note sounding 7/8 of its length.
  const double lengths[] = {0.5, 1, 0.5, 0.5, 0.5, 0.25, 1};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(t[i].second, lengths[i] * 7 / 8, 1e-9) << i;
  EXPECT_NEAR(backend.elapsed(), 4.25, 1e-9);
  const double semitone = std::pow(2.0, 1.0 / 12);
  EXPECT_DOUBLE_EQ(t[0].first, t[1].first);
  EXPECT_NEAR(t[0].first / t[2].first, std::pow(semitone, 3), 1e-9);  // D down to B
  EXPECT_NEAR(t[3].first / t[4].first, std::pow(semitone, 2), 1e-9);  // D to C
  EXPECT_NEAR(t[5].first / t[6].first, std::pow(semitone, 4), 1e-9);  // B to G
}

TEST_F(DeviceTest, OctaveChangesDoublePitch) {
  dev.playMusic("C>C<<C");
  ASSERT_EQ(backend.tones.size(), 3u);
  EXPECT_NEAR(backend.tones[1].first / backend.tones[0].first, 2.0, 1e-9);
  EXPECT_NEAR(backend.tones[0].first / backend.tones[2].first, 2.0, 1e-9);
}

// ------------------------------------------------------------------ trace

TEST_F(DeviceTest, TraceWritesOneJsonObjectALine) {
  std::ostringstream out;
  dev.setTrace(&out);
  // ordered_json keeps the fields in the order given, which the exact text comparison below relies
  // on.
  dev.trace("choice", nlohmann::ordered_json{{"key", "J\"\u00e9"}, {"n", 3}});
  dev.delaySeconds(1.25);
  dev.playTone(440, 2);
  dev.beep();
  // Times are seconds since midnight, 32400 for 09:00, taken when a tone starts. The first tone
  // lasts 2 / 18.2 = 0.10989 s, so the beep that follows it stands at 32401.36 after rounding.
  EXPECT_EQ(out.str(),
            "{\"event\":\"choice\",\"t\":32400.0,\"key\":\"J\\\"\u00e9\",\"n\":3}\n"
            "{\"event\":\"tone\",\"t\":32401.25,\"hz\":440,\"ticks\":2}\n"
            "{\"event\":\"tone\",\"t\":32401.36,\"hz\":800,\"ticks\":4.55}\n");
}

}  // namespace
