#pragma once

namespace taviro {

class PostgresConnection;

// The shared log's tables in the schema "taviro" on the server, versioned by the table
// taviro.schema_version. ensure() creates them where there are none (when the role may) and
// brings an older version up to date; a version newer than this program knows is refused.
class SharedLogSchema
{
public:
    static constexpr int Version = 2;

    // Throws SharedLogError with a message to show when the schema is newer, missing and cannot
    // be made, or the server fails.
    static void ensure(PostgresConnection& server);
};

} // namespace taviro
