// SPDX-License-Identifier: MIT
#pragma once

// Before the browser engine starts: the open-files limit is raised to the most the system
// allows this process (as browsers do), and both it and the address-space limit are checked
// against what the engine needs to start at all (it reserves large address ranges up front and
// ends the whole program when it cannot). Throws "Cannot create the browser: …" naming the limit
// that is too low.
void checkEngineLimits();
