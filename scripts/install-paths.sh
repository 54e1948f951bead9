# Where scripts/install.sh puts the program for the current user; sourced by it and by uninstall.sh.
# An XDG_DATA_HOME that is not absolute is ignored, as the base-directory rules say.
data_home=${XDG_DATA_HOME:-}
[[ "$data_home" == /* ]] || data_home=$HOME/.local/share
program_dir=$data_home/orvane-wallpaper-changer
launcher=$HOME/.local/bin/orvane-wallpaper-changer
manifest=$program_dir/.installed-files
