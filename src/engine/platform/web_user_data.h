#pragma once

namespace mv {

// The browser build keeps the user data folder in the browser's persistent store. The page's
// start-up code loads it before main() runs and writes it back after every file change in it;
// this asks for that write explicitly (for example before leaving the page). Does nothing on the
// desktop, where the folder is on disk.
void sync_user_data();

}  // namespace mv
