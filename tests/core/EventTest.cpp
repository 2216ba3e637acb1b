/*
 * Checks the order in which an Event calls its listeners, and what a raise does when listeners are
 * added or removed while it runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using bt::Event;

TEST(Events, ListenersRunInSubscriptionOrder) {
  Event<int> e;
  std::vector<int> got;
  e.Add([&](int v) { got.push_back(v * 1); });
  e.Add([&](int v) { got.push_back(v * 10); });
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

TEST(Events, UnsubscribeDuringDispatchIsSafe) {
  Event<> e;
  std::vector<int> got;
  // Declared ahead of the listeners because the first one captures it by reference and its value
  // is only known after the second Add.
  Event<>::Token second = 0;
  Event<>::Token self = 0;
  self = e.Add([&] {
    got.push_back(1);
    e.Remove(self);    // itself
    e.Remove(second);  // a later listener: not called any more
  });
  second = e.Add([&] { got.push_back(2); });
  e.Add([&] {
    got.push_back(3);
    e.Add([&] { got.push_back(4); });  // joins from the next raise
  });
  e.Invoke();
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
  got.clear();
  e.Invoke();
  EXPECT_EQ(got, (std::vector<int>{3, 4}));
  // The listener that pushes 3 and the two it has added, one in each raise.
  EXPECT_EQ(e.Count(), 3u);
}
