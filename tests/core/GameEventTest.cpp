/*
 * Checks the event asset as a channel: handlers connect to Raised, Raise calls those still
 * connected, and channels loaded by different names stay apart.
 */
#include <gtest/gtest.h>

#include "core/GameEvent.h"
#include "platform/engine/Asset.h"

namespace {

using Quillmere::GameEvent;

TEST(GameEvent, RaiseCallsEverySubscriberOnceAndIsQuietWithoutAny) {
  GameEvent owned;
  const GameEvent& event = owned;  // listeners only ever hold the asset read-only
  event.Raise();                   // no subscriber: nothing happens

  int first = 0, second = 0;
  {
    // The returned connection owns the subscription, so it has to be kept in a variable:
    // destroying it unsubscribes the handler.
    engine::Connection a = event.Raised.Connect([&] { ++first; });
    engine::Connection b = event.Raised.Connect([&] { ++second; });
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Ends one subscription early; the other must go on counting.
    b.Disconnect();
    event.Raise();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
  }
  event.Raise();  // both connections gone with their scope
  EXPECT_EQ(first, 2);
  EXPECT_FALSE(event.Raised.HasHandlers());
}

TEST(GameEvent, EachShippedChannelIsItsOwnAsset) {
  const GameEvent* day = engine::Assets::Load<GameEvent>("events/DayStarted");
  const GameEvent* night = engine::Assets::Load<GameEvent>("events/NightStarted");
  ASSERT_NE(day, nullptr);
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(engine::Assets::Load<GameEvent>("events/DayStarted"), day);  // shared by identity

  int dayCount = 0;
  engine::Connection c = day->Raised.Connect([&] { ++dayCount; });
  // The handler sits on the day channel only, so raising the night must leave its count at 0.
  night->Raise();
  EXPECT_EQ(dayCount, 0);
  day->Raise();
  EXPECT_EQ(dayCount, 1);
  engine::Assets::UnloadAll();
}

}  // namespace
