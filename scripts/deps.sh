# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs
# when any is missing (apt-get, through sudo when not root).
KYN_PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev \
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth socat imagemagick xdotool poppler-utils \
fonts-liberation2 cups-client desktop-file-utils"

# Prints those of the given packages that are not installed.
kyn_missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
    done
}

# Installs the given packages that are missing. Two scripts started together (two fuzz
# targets, say) would otherwise both run apt-get, and the second would stop on dpkg's lock:
# they take turns on one lock, and whoever comes second finds the packages already there.
# The lock is the user's own, so another user's lock file in /tmp never stands in the way.
kyn_install_packages() {
    [ -z "$(kyn_missing_packages "$@")" ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    (
        flock 9
        mapfile -t missing < <(kyn_missing_packages "$@")
        [ ${#missing[@]} -eq 0 ] && exit 0
        echo "Installing: ${missing[*]}"
        # Waits for an apt run outside these scripts instead of failing on its lock.
        $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 \
            install -y -qq --no-install-recommends "${missing[@]}"
    ) 9>"${TMPDIR:-/tmp}/kyn230e-install-$(id -u).lock"
}

kyn_install_deps() {
    # shellcheck disable=SC2086  # the list is split into its packages on purpose
    kyn_install_packages $KYN_PACKAGES
}
