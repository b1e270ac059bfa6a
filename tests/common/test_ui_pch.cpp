// Only the precompiled headers of the window tests are built from here.
