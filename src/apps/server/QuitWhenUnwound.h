#pragma once

namespace plumeta::server {

// Ends the application's event loop with `code` once no nested wait is in
// progress (a host callback, a message box): quitting inside one would cut
// that wait short. Until then it looks again every 50 ms.
void QuitWhenUnwound(int code);

}  // namespace plumeta::server
