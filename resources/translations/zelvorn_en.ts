<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AMRelatedFilesViewController</name>
    <message>
        <source>卸载以下应用程序及其关联文件</source>
        <translation>Uninstall these apps and their files</translation>
    </message>
    <message>
        <source>勾选的项目将被永久删除，不会移到废纸篓。</source>
        <translation>Ticked items are deleted for good, not moved to the Trash.</translation>
    </message>
    <message>
        <source>正在查找关联文件…</source>
        <translation>Looking for related files…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>%1正在运行</source>
        <translation>%1 is running</translation>
    </message>
    <message>
        <source>卸载前会先结束它，和在任务管理器中结束一样，未存储的内容会丢失。仍在运行的应用程序不会被卸载。</source>
        <translation>It is ended before it is uninstalled, as the task manager ends it: unsaved work is lost. An application that is still running is not uninstalled.</translation>
    </message>
    <message>
        <source>结束并卸载</source>
        <translation>End and uninstall</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>AboutThisMac</name>
    <message>
        <source>抱歉，Mac mini无法调节亮度。</source>
        <translation>Sorry, a Mac mini cannot set the brightness.</translation>
    </message>
    <message>
        <source>抱歉，这台电脑没有可调节的背光，无法调节亮度。</source>
        <translation>Sorry, this computer has no backlight whose brightness can be set.</translation>
    </message>
</context>
<context>
    <name>AboutThisMacViewController</name>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>处理器</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AboutViewController</name>
    <message>
        <source>一键系统开关、任务管理与桌面工具</source>
        <translation>Switches, tasks and desktop tools</translation>
    </message>
    <message>
        <source>访问 Zelvorn 主页</source>
        <translation>Zelvorn home page</translation>
    </message>
    <message>
        <source>版本 %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>打开主窗口</source>
        <translation>Open Main Window</translation>
    </message>
    <message>
        <source>关于 Zelvorn</source>
        <translation>About Zelvorn</translation>
    </message>
    <message>
        <source>检查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>在线帮助</source>
        <translation>Online Help</translation>
    </message>
    <message>
        <source>技术支持</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>退出 Zelvorn</source>
        <translation>Quit Zelvorn</translation>
    </message>
</context>
<context>
    <name>ApplicationsListModel</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>ApplicationsViewController</name>
    <message>
        <source>搜索应用</source>
        <translation>Search applications</translation>
    </message>
    <message>
        <source>清除搜索</source>
        <translation>Clear search</translation>
    </message>
</context>
<context>
    <name>AsMDeleteExecutor</name>
    <message>
        <source>它所属的应用程序未能移除，所以保留</source>
        <translation>kept, because the application it belongs to could not be removed</translation>
    </message>
    <message>
        <source>仍在运行，没有卸载</source>
        <translation>still running, not uninstalled</translation>
    </message>
    <message>
        <source>没有权限，也没有得到管理员权限</source>
        <translation>no permission, and administrator rights were not given</translation>
    </message>
    <message numerus="yes">
        <source>永久移除选中的 %n 项</source>
        <translation>
            <numerusform>Remove the chosen item for good</numerusform>
            <numerusform>Remove the %n chosen items for good</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BaseWindow</name>
    <message>
        <source>打开 Zelvorn</source>
        <translation>Open Zelvorn</translation>
    </message>
</context>
<context>
    <name>CVolumeMgr</name>
    <message>
        <source>系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>%1 卷</source>
        <translation>%1 Volume</translation>
    </message>
</context>
<context>
    <name>CleanUpViewController</name>
    <message>
        <source>下载文件夹</source>
        <translation>Downloads folder</translation>
    </message>
    <message>
        <source>按大小列出下载文件夹中的内容，勾选后移至废纸篓或彻底清除。</source>
        <translation>Lists what is in your Downloads folder by size; tick items to move them to the Trash or delete them for good.</translation>
    </message>
    <message>
        <source>废纸篓</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>清空废纸篓以及外接磁盘上的废纸篓，清空后无法恢复。</source>
        <translation>Empties the Trash, and the Trash on external disks; this cannot be undone.</translation>
    </message>
    <message>
        <source>清理</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>废纸篓未能清空</source>
        <translation>The Trash could not be emptied</translation>
    </message>
</context>
<context>
    <name>CleanupRemoval</name>
    <message numerus="yes">
        <source>将 %n 个项目移到废纸篓，共 %1。</source>
        <translation>
            <numerusform>The chosen item, %1, goes to the Trash.</numerusform>
            <numerusform>%n items, %1 in all, go to the Trash.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConfirmViewController</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Controller</name>
    <message>
        <source>受保护的路径</source>
        <translation>protected path</translation>
    </message>
    <message>
        <source>扫描过的文件夹已不是原来的那个</source>
        <translation>the scanned folder is no longer the same folder</translation>
    </message>
</context>
<context>
    <name>DiskBoxViewController</name>
    <message>
        <source>未装载</source>
        <translation>Not mounted</translation>
    </message>
    <message>
        <source>共</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>已用</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>可用</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>重命名失败：%1</source>
        <translation>Could not rename: %1</translation>
    </message>
</context>
<context>
    <name>DiskManagerViewController</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>装载</source>
        <translation>Mount</translation>
    </message>
    <message>
        <source>格式化</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>推出</source>
        <translation>Eject</translation>
    </message>
    <message>
        <source>无法读取磁盘列表：%1</source>
        <translation>Could not read the list of disks: %1</translation>
    </message>
    <message>
        <source>内置盘</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>外接盘</source>
        <translation>External</translation>
    </message>
    <message>
        <source>卸载失败：</source>
        <translation>Could not unmount: </translation>
    </message>
    <message>
        <source>装载失败：</source>
        <translation>Could not mount: </translation>
    </message>
</context>
<context>
    <name>DiskRules</name>
    <message>
        <source>卸载</source>
        <translation>Unmount</translation>
    </message>
    <message>
        <source>装载</source>
        <translation>Mount</translation>
    </message>
    <message>
        <source>可以安全地移除磁盘/设备。</source>
        <translation>The disk or device can be removed safely.</translation>
    </message>
    <message>
        <source>磁盘未正确弹出</source>
        <translation>Disk not ejected properly</translation>
    </message>
    <message>
        <source>断开连接或关闭设备前，请先弹出&apos;%1&apos;。</source>
        <translation>Eject &apos;%1&apos; before you disconnect or switch off the device.</translation>
    </message>
</context>
<context>
    <name>DownloadViewController</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>停止扫描</source>
        <translation>Stop scan</translation>
    </message>
    <message>
        <source>重新扫描</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>移至废纸篓</source>
        <translation>Move to Trash</translation>
    </message>
    <message>
        <source>彻底清除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>已找到</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>共</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>彻底清除所选项目？</source>
        <translation>Delete the selected items for good?</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n 项，%2</source>
        <translation>
            <numerusform>%1 %n item, %2</numerusform>
            <numerusform>%1 %n items, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>；%n 个文件夹无法读取，其内容未计入</source>
        <translation>
            <numerusform>; %n folder could not be read and is not counted</numerusform>
            <numerusform>; %n folders could not be read and are not counted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>将永久删除 %n 个项目，共 %1。删除后无法恢复，也不会放入废纸篓。</source>
        <translation>
            <numerusform>%n item (%1) will be deleted for good, not moved to the Trash.</numerusform>
            <numerusform>%n items (%1) will be deleted for good, not moved to the Trash.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EjectVolume</name>
    <message>
        <source>推出&apos;%1&apos;</source>
        <translation>Eject &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>EraseVolume</name>
    <message>
        <source>格式化后&apos;%1&apos;上的所有数据都将被删除，是否要执行格式化？</source>
        <translation>All data on &apos;%1&apos; will be deleted.</translation>
    </message>
</context>
<context>
    <name>FileTreeModel</name>
    <message>
        <source>
未能移除</source>
        <translation>
Could not be removed</translation>
    </message>
    <message>
        <source>在文件管理器中显示</source>
        <translation>Show in file manager</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>FormatEndViewController</name>
    <message>
        <source>格式化完成</source>
        <translation>Erase complete</translation>
    </message>
    <message>
        <source>格式化失败</source>
        <translation>Erase failed</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FullDiskAccessViewController</name>
    <message>
        <source>需要“完全磁盘访问权限”</source>
        <translation>Full Disk Access needed</translation>
    </message>
    <message>
        <source>清空废纸篓需要完全磁盘访问权限。请在系统设置的“隐私与安全性”中允许 Zelvorn，然后再次点击“清空”。</source>
        <translation>Emptying the Trash needs Full Disk Access. Allow Zelvorn under “Privacy &amp; Security” in System Settings, then click “Empty” again.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>打开设置</source>
        <translation>Open Settings</translation>
    </message>
</context>
<context>
    <name>HightActionVC</name>
    <message>
        <source>一键切换常用的系统设置，点一下即刻生效。</source>
        <translation>Common system settings, one click each, in effect at once.</translation>
    </message>
</context>
<context>
    <name>LightVC</name>
    <message>
        <source>最暗</source>
        <translation>Darkest</translation>
    </message>
    <message>
        <source>无法调节亮度。</source>
        <translation>Could not set the brightness.</translation>
    </message>
    <message>
        <source>未找到可调节亮度的显示器。</source>
        <translation>No display whose brightness can be set was found.</translation>
    </message>
</context>
<context>
    <name>LinuxLaunchers</name>
    <message>
        <source>未安装%1（%2）</source>
        <translation>No %1 is installed (%2)</translation>
    </message>
    <message>
        <source>%1不存在</source>
        <translation>There is no %1</translation>
    </message>
    <message>
        <source>文件管理器的打开工具</source>
        <translation>file manager opener</translation>
    </message>
    <message>
        <source>未安装系统设置工具（gnome-control-center、systemsettings…）</source>
        <translation>No system settings tool is installed (gnome-control-center, systemsettings…)</translation>
    </message>
    <message>
        <source>此桌面不提供显示桌面的方式</source>
        <translation>This desktop offers no way to show the desktop</translation>
    </message>
    <message>
        <source>显示桌面工具</source>
        <translation>tool to show the desktop</translation>
    </message>
    <message>
        <source>终端</source>
        <translation>terminal</translation>
    </message>
    <message>
        <source>应用程序文件夹</source>
        <translation>applications folder</translation>
    </message>
    <message>
        <source>文稿文件夹</source>
        <translation>documents folder</translation>
    </message>
    <message>
        <source>桌面文件夹</source>
        <translation>desktop folder</translation>
    </message>
    <message>
        <source>磁盘工具</source>
        <translation>disk tool</translation>
    </message>
    <message>
        <source>备份工具</source>
        <translation>backup tool</translation>
    </message>
    <message>
        <source>未知的启动项</source>
        <translation>Unknown launcher</translation>
    </message>
    <message>
        <source>此桌面没有应用程序网格（GNOME Shell）</source>
        <translation>This desktop has no application grid (GNOME Shell)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>LinuxSwitchBackend</name>
    <message>
        <source>勿扰模式</source>
        <translation>Do not disturb</translation>
    </message>
</context>
<context>
    <name>MTBluetooth</name>
    <message>
        <source>蓝牙服务没有运行，暂时无法使用蓝牙和 AirPods</source>
        <translation>The Bluetooth service is not running: Bluetooth and AirPods cannot be used for now</translation>
    </message>
    <message>
        <source>没有找到蓝牙适配器，无法使用蓝牙和 AirPods</source>
        <translation>No Bluetooth adapter was found: Bluetooth and AirPods cannot be used</translation>
    </message>
    <message>
        <source>此版本暂不支持在本系统上控制蓝牙</source>
        <translation>This version cannot control Bluetooth on this system yet</translation>
    </message>
</context>
<context>
    <name>MainViewController</name>
    <message>
        <source>打开快捷面板</source>
        <translation>Open the quick panel</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>用户与账户设置</source>
        <translation>Users and accounts settings</translation>
    </message>
    <message>
        <source>欢迎使用 Zelvorn</source>
        <translation>Welcome to Zelvorn</translation>
    </message>
    <message>
        <source>更换桌面背景</source>
        <translation>Change the desktop background</translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>任务管理</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>清理下载</source>
        <translation>Cleanup</translation>
    </message>
    <message>
        <source>卸载应用</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>系统开关</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>启动项</source>
        <translation>Login Items</translation>
    </message>
    <message>
        <source>磁盘管理</source>
        <translation>Disks</translation>
    </message>
    <message>
        <source>快速访问</source>
        <translation>Quick Access</translation>
    </message>
    <message>
        <source>屏幕亮度</source>
        <translation>Screen brightness</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>更多电源操作</source>
        <translation>More power actions</translation>
    </message>
    <message>
        <source>    关机</source>
        <translation>  Power</translation>
    </message>
    <message>
        <source>关机</source>
        <translation>Shut Down</translation>
    </message>
    <message>
        <source>睡眠</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
</context>
<context>
    <name>MakeSureFormatViewController</name>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>格式：</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>正在格式化，请稍候…</source>
        <translation>Erasing, please wait…</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>格式化 &apos;%1&apos;?</source>
        <translation>Erase &apos;%1&apos;?</translation>
    </message>
</context>
<context>
    <name>MountVolume</name>
    <message>
        <source>卸载&apos;%1&apos;</source>
        <translation>Unmount &apos;%1&apos;</translation>
    </message>
    <message>
        <source>装载&apos;%1&apos;</source>
        <translation>Mount &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Operation</name>
    <message>
        <source>没有选中要移除的项目</source>
        <translation>nothing is chosen to remove</translation>
    </message>
</context>
<context>
    <name>ProgressViewController</name>
    <message>
        <source>正在移除…</source>
        <translation>Removing…</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>移除完成</source>
        <translation>Removal complete</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message numerus="yes">
        <source>%n 个项目未能移除</source>
        <translation>
            <numerusform>%n item could not be removed</numerusform>
            <numerusform>%n items could not be removed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QBCheckUpdateViewController</name>
    <message>
        <source>检查更新</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>正在检查新版本…</source>
        <translation>Checking for a new version…</translation>
    </message>
    <message>
        <source>无法连接网络</source>
        <translation>No network connection</translation>
    </message>
    <message>
        <source>请检查网络连接后再试。</source>
        <translation>Check the network connection and try again.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>You are up to date</translation>
    </message>
    <message>
        <source>您正在使用 Zelvorn 的最新版本。</source>
        <translation>You are using the latest version of Zelvorn.</translation>
    </message>
    <message>
        <source>更新内容：</source>
        <translation>What is new:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>稍后提醒</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>安装更新</source>
        <translation>Install</translation>
    </message>
</context>
<context>
    <name>QuickVisit</name>
    <message>
        <source>返回桌面</source>
        <translation>Show Desktop</translation>
    </message>
    <message>
        <source>控制中心</source>
        <translation>Control Center</translation>
    </message>
    <message>
        <source>终端</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>启动台</source>
        <translation>Launchpad</translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>我的文稿</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System Settings</translation>
    </message>
    <message>
        <source>磁盘工具</source>
        <translation>Disk Utility</translation>
    </message>
    <message>
        <source>时间机器</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>桌面文件夹</source>
        <translation>Desktop Folder</translation>
    </message>
</context>
<context>
    <name>QuickVisitViewController</name>
    <message>
        <source>关于本机…</source>
        <translation>This PC…</translation>
    </message>
    <message>
        <source>打开桌面文件夹</source>
        <translation>Desktop folder</translation>
    </message>
    <message>
        <source>；将最小化本窗口</source>
        <translation>; this window will be minimised instead</translation>
    </message>
    <message>
        <source>；将打开本程序的对应页面</source>
        <translation>; this program&apos;s own page opens instead</translation>
    </message>
    <message>
        <source>无法打开“%1”：%2</source>
        <translation>Could not open “%1”: %2</translation>
    </message>
</context>
<context>
    <name>RelatedFilesModel</name>
    <message>
        <source>%1（正在运行）</source>
        <translation>%1 (running)</translation>
    </message>
    <message>
        <source>已卸载%1，释放%2磁盘空间。</source>
        <translation>Uninstalled %1, freeing %2 of disk space.</translation>
    </message>
    <message>
        <source>没有卸载任何应用程序，移除所选文件释放了%1磁盘空间。</source>
        <translation>No application was uninstalled; removing the selected files freed %1 of disk space.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>有 %n 项未能移除：</source>
        <translation>
            <numerusform>%n item could not be removed:</numerusform>
            <numerusform>%n items could not be removed:</numerusform>
        </translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>RemovalText</name>
    <message>
        <source>不在可移除的范围内</source>
        <translation>not among what may be removed</translation>
    </message>
    <message>
        <source>这里挂载着另一个文件系统</source>
        <translation>another file system is mounted here</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>no permission</translation>
    </message>
    <message>
        <source>列出之后已被更改</source>
        <translation>changed since it was listed</translation>
    </message>
    <message>
        <source>无法移除</source>
        <translation>could not be removed</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>RenameVolume</name>
    <message>
        <source>新名称是空的。</source>
        <translation>The new name is blank.</translation>
    </message>
    <message>
        <source>将&apos;%1&apos;重命名为&apos;%2&apos;</source>
        <translation>Rename &apos;%1&apos; to &apos;%2&apos;</translation>
    </message>
</context>
<context>
    <name>RunningApps</name>
    <message>
        <source>“%1”已不是列表里的那个进程（它可能已经退出）</source>
        <translation>“%1” is no longer the process in the list (it may have ended)</translation>
    </message>
    <message>
        <source>“%1”不是可以结束的进程</source>
        <translation>“%1” is not a process that can be ended</translation>
    </message>
    <message>
        <source>没有权限结束“%1”</source>
        <translation>No permission to end “%1”</translation>
    </message>
    <message>
        <source>系统拒绝结束“%1”</source>
        <translation>The system refused to end “%1”</translation>
    </message>
    <message>
        <source>未能结束：%1。</source>
        <translation>Could not end: %1.</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>SonderVC</name>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>无法调节音量。</source>
        <translation>Could not set the volume.</translation>
    </message>
    <message>
        <source>未找到声音输出设备。</source>
        <translation>No sound output device was found.</translation>
    </message>
</context>
<context>
    <name>StartupItemsModel</name>
    <message>
        <source>（已失效）</source>
        <translation> (broken)</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>StartupItemsViewController</name>
    <message>
        <source>登录时自动打开以下项目</source>
        <translation>Open these items at login</translation>
    </message>
    <message>
        <source>添加启动项</source>
        <translation>Add Item</translation>
    </message>
    <message>
        <source>没有登录时打开的项目</source>
        <translation>Nothing opens at login</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>StatusView</name>
    <message>
        <source>打开 Zelvorn 主窗口</source>
        <translation>Open the Zelvorn main window</translation>
    </message>
    <message>
        <source>主窗口</source>
        <translation>Main Window</translation>
    </message>
    <message>
        <source>屏幕亮度</source>
        <translation>Screen brightness</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>打开系统设置</source>
        <translation>Open System Settings</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>让电脑进入睡眠</source>
        <translation>Put the computer to sleep</translation>
    </message>
    <message>
        <source>睡眠</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>重新启动电脑</source>
        <translation>Restart the computer</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>关闭电脑</source>
        <translation>Shut down the computer</translation>
    </message>
    <message>
        <source>关机</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>退出 Zelvorn</source>
        <translation>Quit Zelvorn</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>SwitchCatalog</name>
    <message>
        <source>隐藏桌面图标</source>
        <translation>Hide Icons</translation>
    </message>
    <message>
        <source>深色模式</source>
        <translation>Dark Mode</translation>
    </message>
    <message>
        <source>显示隐藏文件</source>
        <translation>Hidden Files</translation>
    </message>
    <message>
        <source>屏幕保护</source>
        <translation>Screen Saver</translation>
    </message>
    <message>
        <source>保持唤醒</source>
        <translation>Keep Awake</translation>
    </message>
    <message>
        <source>勿扰模式</source>
        <translation>No Alerts</translation>
    </message>
    <message>
        <source>夜览</source>
        <translation>Night Shift</translation>
    </message>
    <message>
        <source>隐藏程序坞</source>
        <translation>Hide Dock</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
</context>
<context>
    <name>SwitchGrid</name>
    <message>
        <source>没能切换：</source>
        <translation>Could not switch: </translation>
    </message>
    <message>
        <source>此桌面环境不支持这个开关</source>
        <translation>This desktop does not offer this switch</translation>
    </message>
    <message>
        <source>当前系统版本不支持这个开关</source>
        <translation>This system version does not offer this switch</translation>
    </message>
</context>
<context>
    <name>SystemActions</name>
    <message>
        <source>要进入睡眠吗？</source>
        <translation>Sleep now?</translation>
    </message>
    <message>
        <source>电脑将进入睡眠。应用程序保持打开，唤醒后可以接着工作。</source>
        <translation>The computer goes to sleep. Applications stay open, so you can carry on when it wakes.</translation>
    </message>
    <message>
        <source>睡眠</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>电脑随后重新启动。</source>
        <translation>then the computer restarts.</translation>
    </message>
    <message>
        <source>电脑随后关机。</source>
        <translation>then the computer shuts down.</translation>
    </message>
    <message>
        <source>正在运行的应用程序会先请你存储工作，</source>
        <translation>Running applications first ask you to save your work, </translation>
    </message>
    <message>
        <source>所有应用程序将立即退出，未存储的工作会丢失，</source>
        <translation>All applications quit at once and unsaved work is lost, </translation>
    </message>
    <message>
        <source>要重新启动吗？</source>
        <translation>Restart now?</translation>
    </message>
    <message>
        <source>要关机吗？</source>
        <translation>Shut down now?</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>关机</source>
        <translation>Shut Down</translation>
    </message>
    <message>
        <source>无法睡眠：系统拒绝了请求。</source>
        <translation>Could not sleep: the system refused.</translation>
    </message>
    <message>
        <source>无法重启：系统拒绝了请求。</source>
        <translation>Could not restart: the system refused.</translation>
    </message>
    <message>
        <source>无法关机：系统拒绝了请求。</source>
        <translation>Could not shut down: the system refused.</translation>
    </message>
    <message>
        <source>未找到系统设置工具。</source>
        <translation>No system settings tool was found.</translation>
    </message>
    <message>
        <source>无法打开：没有可用的打开方式。</source>
        <translation>Could not open: nothing here can open it.</translation>
    </message>
</context>
<context>
    <name>SystemFolder</name>
    <message>
        <source>下载文件夹被设为“%1”，这是主文件夹或它的上层文件夹：为免误删，不扫描它。</source>
        <translation>The Downloads folder is set to “%1”, your home folder or a folder above it: it is not scanned, so nothing is deleted by mistake.</translation>
    </message>
    <message>
        <source>下载文件夹被设为“%1”，这是受保护的文件夹：为免误删，不扫描它。</source>
        <translation>The Downloads folder is set to “%1”, a protected folder: it is not scanned, so nothing is deleted by mistake.</translation>
    </message>
</context>
<context>
    <name>TabBarView</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>TaskManager</name>
    <message>
        <source>进程 %1</source>
        <translation>Process %1</translation>
    </message>
    <message>
        <source>进程 %1：%2</source>
        <translation>Process %1: %2</translation>
    </message>
    <message>
        <source>选择了: %1/%2 进程</source>
        <translation>Selected: %1/%2 processes</translation>
    </message>
</context>
<context>
    <name>TaskManagerViewController</name>
    <message>
        <source>强制结束勾选的进程</source>
        <translation>Force the ticked processes to quit</translation>
    </message>
    <message>
        <source>CPU 占用</source>
        <translation>CPU load</translation>
    </message>
    <message>
        <source>内存占用</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>CPU 温度</source>
        <translation>CPU temp.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>没有正在运行的应用程序</source>
        <translation>No applications are running</translation>
    </message>
</context>
<context>
    <name>UninstallListModel</name>
    <message>
        <source>选择了: %1/%2 项</source>
        <translation>Selected: %1/%2 items</translation>
    </message>
    <message numerus="yes">
        <source>总共: %n 项</source>
        <translation>
            <numerusform>Total: %n item</numerusform>
            <numerusform>Total: %n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UninstallProgressViewController</name>
    <message>
        <source>正在卸载</source>
        <translation>Uninstalling</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>卸载完成</source>
        <translation>Uninstall complete</translation>
    </message>
</context>
<context>
    <name>UninstallViewController</name>
    <message>
        <source>搜索应用</source>
        <translation>Search applications</translation>
    </message>
    <message>
        <source>清除搜索</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>重新查找已安装的应用</source>
        <translation>Look for installed applications again</translation>
    </message>
    <message>
        <source>卸载勾选的应用及其关联文件</source>
        <translation>Uninstall the ticked applications and their related files</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>Uninstall</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>Zelvorn%1已经上线。是否立即下载？</source>
        <translation>Zelvorn %1 is out. Download it now?</translation>
    </message>
    <message>
        <source>检查更新失败，请稍后再试。</source>
        <translation>Checking for updates failed; try again later.</translation>
    </message>
    <message>
        <source>Zelvorn 的更新由系统的软件包管理器提供</source>
        <translation>Updates come from your package manager</translation>
    </message>
    <message>
        <source>请用系统的软件更新工具（如“软件”或 apt）获取新版本。</source>
        <translation>Get them with your software updater or apt.</translation>
    </message>
</context>
<context>
    <name>VolumeOperation</name>
    <message>
        <source>没有选择卷。</source>
        <translation>No volume was chosen.</translation>
    </message>
    <message>
        <source>&apos;%1&apos;上运行着当前系统，未做任何更改。</source>
        <translation>&apos;%1&apos; holds the running system; nothing was changed.</translation>
    </message>
</context>
</TS>
