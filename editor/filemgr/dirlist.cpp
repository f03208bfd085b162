// dirlist: the directory list reading and sorting shared with the build utility (to be written).
