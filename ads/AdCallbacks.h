#pragma once
// SDK notifications may arrive on any thread; the ad layer touches its state and the game only
// on the main thread. OnMainThread wraps a handler so that the notification's arguments are
// copied, posted to the frame loop in the order received, and handed to the handler there,
// and only while the ad manager still lives.

#include <cassert>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/sdk/MainThreadDispatcher.h"

class Ads_Manager;

template <class Handler>
auto OnMainThread(engine::Ref<Ads_Manager> manager, Handler handler) {
  return [manager, handler = std::move(handler)](const auto&... args) {
    sdk::MainThreadDispatcher::Post(
        [manager, handler, copied = std::make_tuple(std::decay_t<decltype(args)>(args)...)] {
          assert(sdk::MainThreadDispatcher::IsMainThread());
          Ads_Manager* live = manager.Get();
          if (!live) return;
          std::apply([&](const auto&... a) { handler(*live, a...); }, copied);
        });
  };
}
