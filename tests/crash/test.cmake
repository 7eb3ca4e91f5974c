# The crash tests kill the real command-line program, built beside them, and read the database
# it leaves with SQLite directly.
add_dependencies(${target} varneth-cli)
