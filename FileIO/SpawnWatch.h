#pragma once
// Programs started without being waited for: the desktop's opener. Each
// runs in a session of its own as a child of this process, and the event
// loop learns of its end by looking, without waiting (gPollSpawned, from
// the idle tick): a click never waits for it, and it is reaped there, so it
// never stays a zombie. One that ends unsuccessfully (a non-zero status or a
// signal) before a look has found it still running a second after its start
// has failed to start: its failure is called once, from that look. An end
// after that is reaped and told to nobody. At quit nothing is waited for or
// killed: a program still running is left to the system, which reaps it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Error.h"

using SpawnFailed = std::function<void()>;

// Starts argv (a path, then the arguments). The program's process id, or -1
// when it could not start (failed is not called then); why, when given,
// tells 0, 5 when the system had no memory to start or watch it, or 8.
// A program that starts is always watched.
int32_t gSpawnWatched(const std::vector<std::string>& argv, SpawnFailed failed,
                      error* why = nullptr);

// Reaps every watched program that has ended, then calls the failures of
// those that failed to start. A failure may start another program.
void gPollSpawned();
