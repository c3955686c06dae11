/*
 * Drives engine::Signal with handlers that write to local variables, so a sum, a list or a count
 * tells which of them ran in a raise. The connections are the subject: one ends with its scope,
 * some change during a raise, and one outlives its signal.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Signal.h"

TEST(Signal, ScopedConnectionDisconnectsOnDestruction) {
  engine::Signal<int> s;
  int sum = 0;
  {
    auto c = s.Connect([&](int v) { sum += v; });
    s.Raise(2);
  }
  s.Raise(5);
  EXPECT_EQ(sum, 2);
  EXPECT_FALSE(s.HasHandlers());
}

TEST(Signal, ConnectingDuringRaiseWaitsForNextRaiseAndDisconnectingStopsAtOnce) {
  engine::Signal<> s;
  std::vector<std::string> calls;
  engine::Connection late, second;
  // Captures by reference, so it sees the connection that second receives only after this handler
  // is connected.
  auto first = s.Connect([&] {
    calls.push_back("first");
    second.Disconnect();  // removed before its turn: not called
    if (!late.Connected()) late = s.Connect([&] { calls.push_back("late"); });
  });
  second = s.Connect([&] { calls.push_back("second"); });
  s.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  s.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Signal, HandlerMayDisconnectItselfAndConnectionMayOutliveSignal) {
  engine::Connection c;
  int n = 0;
  {
    engine::Signal<> s;
    c = s.Connect([&] {
      ++n;
      c.Disconnect();
    });
    s.Raise();
    s.Raise();
    c = s.Connect([] {});
  }
  EXPECT_EQ(n, 1);
  c.Disconnect();  // the signal is gone: harmless
}
