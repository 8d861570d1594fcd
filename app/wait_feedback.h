#pragma once

namespace cadernal {

// The program's side of a wait for the server (the connection's wait hook): the busy cursor
// while the wait lasts and the windows painted meanwhile; what the teacher types waits until
// the answer is in.
void ShowWaiting(bool ended);

} // namespace cadernal
