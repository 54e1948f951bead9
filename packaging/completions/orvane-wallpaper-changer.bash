# bash completion for orvane-wallpaper-changer
_orvane_wallpaper_changer() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  # One option at a time.
  ((COMP_CWORD == 1)) || return 0
  COMPREPLY=($(compgen -W '--next --previous --play --pause --stop --show --autostart --help --version' -- "$cur"))
}
complete -F _orvane_wallpaper_changer orvane-wallpaper-changer
