// Every setting of the program, one line each. Values marked "set before release" are
// neutral placeholders that the publisher replaces with the real ones.
#pragma once

namespace settings {

// Address of the version page read at start-up (set before release).
inline constexpr const char* version_page_address = "http://127.0.0.1/qelvar/version.html";
// Number of the chat group that hands out new versions (set before release).
inline constexpr const char* contact_group_number = "10000001";
// Second chat group shown on the quiz page beside the first (set before release).
inline constexpr const char* second_group_number = "10000002";
// The author's name on the about card (set before release).
inline constexpr const char* author_name = "作者";
// The author's personal contact number on the about card (set before release).
inline constexpr const char* author_contact = "10000000";
// Names of the people thanked on the about page for their questions (set before release).
inline constexpr const char* thanked_names = "各位玩家";
// Download page of the Android edition of the answer book (set before release).
inline constexpr const char* android_download_address = "http://127.0.0.1/qelvar/android.html";
// Nickname of the contributor thanked on the quiz page (set before release).
inline constexpr const char* quiz_contributor = "热心玩家";
// Server area and nickname of the player thanked for the character details (set before release).
inline constexpr const char* character_contributor = "一区热心玩家";
// Server areas and nicknames thanked on the star-reward page, two lines (set before release).
inline constexpr const char* star_reward_contributors = "一区-热心玩家\n二区-热心玩家";

}  // namespace settings
