# CI's stages and the order among them, for .ci/run, which runs them with
# make -j JOBS -k -O from the top of the tree. Each stage is one line:
#
#     $(call stage,NAME,AFTER,COMMAND)
#
# NAME runs COMMAND (through .ci/stage: its limit, log and result) once the
# stage AFTER has passed, or at once where AFTER is empty. A stage that fails
# fails CI, and make -k runs every stage that does not wait for it. Stages
# start in the order given here. COMMAND is a simple command, its words
# without quotes, commas or dollars, so that make runs .ci/stage itself: a
# shell between them would die of the SIGTERM make passes on when stopped,
# and the stage would run on to its limit. .ci/stage has the functions cross
# and fuzz. A stage that needs a limit other than CI_STAGE_LIMIT's, or more time
# than CI_STOP_GRACE's to clean up once stopped, adds a line:
#
#     NAME: export CI_STAGE_LIMIT = SECONDS      (or CI_STOP_GRACE)

# The stages, in order, each with what it waits for and its command.
stages :=
stage = $(eval stages += $1)$(eval after.$1 := $2)$(eval command.$1 := $3)$(eval $1: $2 ; @.ci/stage $1 $3)

# The cross builds and the lint use the default build's end-to-end suites and
# compile commands.
$(call stage,default,,cmake --workflow --preset default)
$(call stage,stage-test,,.ci/stage-test)
$(call stage,run-test,,.ci/run-test)
# Their cases take under half a minute; one that hangs fails them soon.
stage-test run-test: export CI_STAGE_LIMIT = 120
# packaging/check-release.sh's own test, on fixtures: seconds, as root.
$(call stage,release-test,,packaging/check-release-test.sh)
release-test: export CI_STAGE_LIMIT = 120
$(call stage,sanitize,,cmake --workflow --preset sanitize)
$(call stage,deb,,packaging/check-deb.sh build-deb)
$(call stage,deb-bookworm,,packaging/check-deb.sh --chroot bookworm build-deb/bookworm)
$(call stage,deb-trixie,,packaging/check-deb.sh --chroot trixie build-deb/trixie)
# A chroot check stopped removes its chroot, a GB, which on a busy machine
# can take more than the usual half minute.
deb-bookworm deb-trixie: export CI_STOP_GRACE = 120
$(call stage,fuzz,,fuzz)
$(call stage,portable,,cmake --workflow --preset portable)
$(call stage,lint,default,.ci/lint build)
$(call stage,large-inputs,default,testing/large-inputs.sh build)
$(call stage,install,default,testing/install.sh build)
$(call stage,i686-linux,default,cross i686-linux)
$(call stage,aarch64-linux,default,cross aarch64-linux)
$(call stage,s390x-linux,default,cross s390x-linux)
$(call stage,armhf-linux,default,cross armhf-linux)
$(call stage,ppc64el-linux,default,cross ppc64el-linux)
$(call stage,riscv64-linux,default,cross riscv64-linux)
$(call stage,windows-x64,default,cross windows-x64)
$(call stage,windows-x86,default,cross windows-x86)
$(call stage,release,default,packaging/check-release.sh)

.DEFAULT_GOAL := all
.PHONY: all list $(stages)
all: $(stages)

# list: each stage on a line of its own: NAME, AFTER (- for none), COMMAND.
list:
	@$(foreach s,$(stages),echo '$s $(or $(after.$s),-) $(command.$s)';)
