#pragma once

namespace content {

// The gem, the coin, the five battle props with the bomb's countdown label, and the blast.
void registerPickupsContent();

}  // namespace content
