#pragma once

namespace app {

// Loads the table engine ahead of its first use, once start-up is over. A failure is reported
// by the first table operation, as without this.
void loadTableEngine() noexcept;

} // namespace app
