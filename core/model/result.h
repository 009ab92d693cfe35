// The outcome of every player command. A command that returns anything but
// `ok` has left the game unchanged; jobs and workshops that wait keep one of
// these codes (as a byte) to tell the panels why.
#pragma once

namespace core {

// The numbers are stored in saves and job records: never reorder.
enum class Result : int {
  ok,             //  0 "Done"
  no_coins,       //  1
  no_material,    //  2
  no_space,       //  3
  blocked,        //  4
  locked,         //  5 the land zone is not open yet
  need_level,     //  6
  need_worker,    //  7
  need_farmer,    //  8
  queue_full,     //  9
  storage_full,   // 10
  not_ready,      // 11
  nothing,        // 12
  max_reached,    // 13
  need_coast,     // 14
  no_home,        // 15
  busy,           // 16
  invalid,        // 17
  villager_busy,  // 18
  taken,          // 19
  wrong_job,      // 20
  hungry,         // 21
  sick,           // 22
  item_locked,    // 23 a good needed is locked in storage
};
inline constexpr int kResultCount = 24;

// "msg." plus the value's name; "msg.invalid" for a value outside 0..23.
const char* resultKey(Result result);

}  // namespace core
