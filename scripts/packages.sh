# Sourced by scripts/test and scripts/demo: installs the Debian packages the build needs that are missing
# (as root), or names the command that would and stops.
TESMOR_PACKAGES="cmake g++ clang libclang-rt-dev qt6-base-dev qt6-multimedia-dev qt6-webengine-dev libgtest-dev libbenchmark-dev libgif-dev fonts-wqy-microhei microsocks"

tesmor_install_packages() {
  local missing="" p
  for p in $TESMOR_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086 # one word per package
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "missing packages; install them with:"
    echo "  sudo apt-get install$missing"
    exit 1
  fi
}
