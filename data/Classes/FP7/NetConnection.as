// Flash Player 7's NetConnection: a connection for streamed video and remote calls.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class NetConnection {
    var isConnected:Boolean;
    var uri:String;
    function NetConnection();
    function call(remoteMethod:String, resultObject:Object, ...args):Void;
    function close():Void;
    function connect(targetURI:String, ...args):Boolean;
    function onResult(result:Object):Void;
    function onStatus(info:Object):Void;
}
